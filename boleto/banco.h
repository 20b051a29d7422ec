// boleto/banco.h — TOrvoBanco, the bank facade of the slip component: it owns exactly one bank
// layout, chosen by TipoCobranca, and every bank-specific operation (free field, nosso número,
// CNAB records, return reading, code tables) is reached through it.
//
// The layouts are drivers: the bank registry (boleto/bancos/registro_bancos.cpp) holds one row
// per TOrvoTipoCobranca — its name, number, digit, widths, correspondent and the class that makes
// it — and fills RegistroBancos() from those rows. The facade and the component name no bank:
// they read the rows through LinhasBancos() and choose a layout through the registry.
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "boleto/banco_base.h"
#include "boleto/boleto_conversao.h"
#include "foundation/registro_drivers.h"

namespace orvo::boleto {

class TOrvoBoleto;
class TOrvoTitulo;

// Makes the layout of one collection kind, owned by the facade given.
using FabricaBanco = std::function<std::unique_ptr<TOrvoBancoClass>(TOrvoBanco&)>;

// How the number → kind lookup (TOrvoBoleto::GetTipoCobranca) reaches a row: by the bank number
// of its layout (the correspondent's when it has one, else its own), as that number's default or
// for one portfolio of it; Outros are further numbers that choose it.
struct TBuscaPorNumero {
  static constexpr int kQualquerCarteira = -1;
  bool Buscado = false;
  int Carteira = kQualquerCarteira;
  int Outros[2] = {0, 0};
};

// One collection kind: its name, its layout's values and the class that makes it. A kind that
// only names another bank's kind once more (an older name kept for stored settings) is an alias:
// it states the kind it stands for and neither values nor class of its own.
struct TLinhaBanco {
  TOrvoTipoCobranca Tipo;
  std::string_view Nome;
  TValoresBanco Valores;
  std::unique_ptr<TOrvoBancoClass> (*Fabrica)(TOrvoBanco&);
  TOrvoTipoCobranca ApelidoDe;
  TBuscaPorNumero Busca;

  constexpr bool EhApelido() const { return ApelidoDe != Tipo; }
};

// The rows of every collection kind, in the kinds' order (index = kind); an alias's values and
// class are those of the row it names (LinhaDoBanco resolves it). Defined by the bank registry.
std::span<const TLinhaBanco> LinhasBancos();
// Adds a bank kept out of the registry's table (a test's made-up bank on a layout the house has):
// its row, written as the table's are (boleto/bancos/linha_banco.h), comes after the table's and
// its kind is the next value after the last row's. Only before the rows are first read (from a
// static object's constructor): afterwards, or for a row out of step with the others (another
// kind, a name or a number and portfolio already taken, no class), raises EOrvoBoleto.
void AcrescentarLinhaBanco(const TLinhaBanco& linha);
// The row of a kind's layout (an alias resolved to the kind it stands for); raises EOrvoBoleto for
// a value outside the list.
const TLinhaBanco& LinhaDoBanco(TOrvoTipoCobranca valor);

// The registry of the bank layouts, keyed by the TOrvoTipoCobranca name ("cobBradesco"), names
// compared exactly; the product's registry is filled from the rows at its first use.
foundation::TRegistroDeDrivers<FabricaBanco>& RegistroBancos();
// Fills the product's registry from the rows (once; later calls do nothing).
void RegistrarBancos();

// The name of a collection kind ("cobBancoSofisaItau"); empty for a value outside the list.
std::string NomeTipoCobranca(TOrvoTipoCobranca valor);
// The collection kind of a name (exact); raises foundation::EOrvoConversaoEnumeradoException for
// an unknown name.
TOrvoTipoCobranca TipoCobrancaDoNome(std::string_view nome);

// The layout of no bank (cobNenhum): the generic CNAB header and
// trailer without any detail would be an empty remittance reported as written, and the generic
// readers would read a file by positions no bank promised; both raise instead.
class TOrvoBancoSemCnab : public TOrvoBancoClass {
 public:
  using TOrvoBancoClass::TOrvoBancoClass;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;
};

class TOrvoBanco {
 public:
  // The layouts come from `ARegistro` (the product's registry when none is given; tests give a
  // registry of their own banks).
  explicit TOrvoBanco(TOrvoBoleto& AOwner, foundation::TRegistroDeDrivers<FabricaBanco>* ARegistro = nullptr);
  ~TOrvoBanco();
  TOrvoBanco(const TOrvoBanco&) = delete;
  TOrvoBanco& operator=(const TOrvoBanco&) = delete;

  TOrvoBoleto& OrvoBoleto() const { return fOrvoBoleto; }
  TOrvoBancoClass& BancoClass() const { return *fBancoClass; }
  bool PassosDoTituloIndependentes() const { return fBancoClass->PassosDoTituloIndependentes(); }

  int Numero() const { return fBancoClass->Numero(); }
  int Digito() const { return fBancoClass->Digito(); }
  const std::string& Nome() const { return fBancoClass->Nome(); }
  int NumeroCorrespondente() const { return fBancoClass->NumeroCorrespondente(); }
  int TamanhoAgencia() const { return fBancoClass->TamanhoAgencia(); }
  int TamanhoConta() const { return fBancoClass->TamanhoConta(); }
  int TamanhoCarteira() const { return fBancoClass->TamanhoCarteira(); }
  int TamanhoNumeroDocumento() const { return fBancoClass->TamanhoNumeroDocumento(); }
  const std::string& CodigosMoraAceitos() const { return fBancoClass->CodigosMoraAceitos(); }
  const std::string& CodigosGeracaoAceitos() const { return fBancoClass->CodigosGeracaoAceitos(); }

  // The collection kind. Changing it replaces the layout object by a new one of the kind's class.
  // Settings written through the facade into the layout (TamanhoMaximoNossoNum,
  // LayoutVersaoArquivo, LayoutVersaoLote, CasasDecimaisMoraJuros, DensidadeGravacao,
  // OrientacoesBanco) belong to that layout object and are LOST when TipoCobranca changes: set
  // TipoCobranca first. Writing the current value keeps the layout and its settings.
  TOrvoTipoCobranca TipoCobranca() const { return fTipoCobranca; }
  void SetTipoCobranca(TOrvoTipoCobranca AValue);

  // Settings kept in the current layout object (see TipoCobranca).
  int TamanhoMaximoNossoNum() const { return fBancoClass->TamanhoMaximoNossoNum(); }
  void SetTamanhoMaximoNossoNum(int AValue) { fBancoClass->fpTamanhoMaximoNossoNum = AValue; }
  int LayoutVersaoArquivo() const { return fBancoClass->LayoutVersaoArquivo(); }
  void SetLayoutVersaoArquivo(int AValue) { fBancoClass->fpLayoutVersaoArquivo = AValue; }
  int LayoutVersaoLote() const { return fBancoClass->LayoutVersaoLote(); }
  void SetLayoutVersaoLote(int AValue) { fBancoClass->fpLayoutVersaoLote = AValue; }
  void SetNumeroCorrespondente(int AValue) { fBancoClass->fpNumeroCorrespondente = AValue; }
  int CasasDecimaisMoraJuros() const { return fBancoClass->CasasDecimaisMoraJuros(); }
  void SetCasasDecimaisMoraJuros(int AValue) { fBancoClass->fpCasasDecimaisMoraJuros = AValue; }
  const std::string& DensidadeGravacao() const { return fBancoClass->DensidadeGravacao(); }
  void SetDensidadeGravacao(const std::string& AValue) { fBancoClass->fpDensidadeGravacao = AValue; }
  rtl::TStringList& OrientacoesBanco() const { return fBancoClass->OrientacoesBanco(); }
  void SetOrientacoesBanco(const rtl::TStringList& AValue) { fBancoClass->OrientacoesBanco().SetText(AValue.Text()); }

  // The payment-place text printed on the slip: the user's text, or the bank's default. A text
  // the user set survives a change of bank; the old bank's default does not.
  std::string LocalPagamento() const;
  void SetLocalPagamento(const std::string& AValue);
  std::string CIP;

  // Forwarders to the layout.
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia);
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia);
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia);
  std::string CompOcorrenciaOutrosDadosToDescricao(TOrvoComplementoOcorrenciaOutrosDados CompOcorrencia);
  std::string CompOcorrenciaOutrosDadosToCodigo(TOrvoComplementoOcorrenciaOutrosDados CompOcorrencia);
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo);
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia);
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia);
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo);
  int CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string& NossoNumero = "",
                                   const std::string& Convenio = "");
  std::string MontarCampoCarteira(TOrvoTitulo& ATitulo);
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo);
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo);
  std::string MontarCodigoBarras(TOrvoTitulo& ATitulo);
  std::string MontarLinhaDigitavel(const std::string& CodigoBarras, TOrvoTitulo* ATitulo);
  // The nosso número as printed, the barcode and the typed line, with MontarCodigoBarras's check.
  TValoresDoTitulo MontarValoresDoTitulo(TOrvoTitulo& ATitulo);
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa);
  std::string GerarRegistroHeader240(int NumeroRemessa);
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa);
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo);
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa);
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa);
  void LerRetorno400(rtl::TStringList& ARetorno);
  void LerRetorno240(rtl::TStringList& ARetorno);
  std::string CalcularNomeArquivoRemessa();
  bool ValidarDadosRetorno(const std::string& AAgencia, const std::string& AContaCedente,
                           const std::string& ACNPJCPF = "", bool AValidaCodCedente = false);

  // The 47 digits of the typed line of a 44-digit barcode (no dots, no blanks).
  std::string ConverterCodigoBarrasITF25ParaLinhaDigitavel(const std::string& ACodigoBarras);

 private:
  TOrvoBoleto& fOrvoBoleto;
  foundation::TRegistroDeDrivers<FabricaBanco>* fRegistro;
  TOrvoTipoCobranca fTipoCobranca = cobNenhum;
  std::unique_ptr<TOrvoBancoClass> fBancoClass;
  std::string fLocalPagamento;
};

}  // namespace orvo::boleto
