// tef/tef_clidtef.h — the D-TEF payment manager. The D-TEF client library ("DPOSDRV.DLL") runs
// card, cheque, QR-code, mobile top-up and administrative transactions on its own screens and
// writes each transaction's receipt to a file; the manager asks the host for the card type and
// the administrative choice, calls the matching entry point, turns the receipt and the library's
// log of the last transaction into reply lines, prints administrative receipts and confirms or
// ends transactions in the library.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/rtl/string_list.h"
#include "tef/biblioteca_tef.h"
#include "tef/tef_formato_proprio.h"

namespace orvo::tef {

inline constexpr const char* kNomeBibliotecaDTEF = "DPOSDRV.DLL";

enum class TOrvoTEFDCliDTEFTipoColetaPinPad { tpColDigCPF, tpColDigCNPJ };

using TOrvoTEFDCliDTEFExibeMenu = std::function<void(const std::string& Titulo, const rtl::TStringList& Opcoes,
                                                     int32_t& ItemSelecionado, bool& VoltarMenu)>;
using TOrvoTEFDCliDTEFObtemInformacao = std::function<void(int32_t& ItemSelecionado)>;

class TOrvoTEFDRespCliDTEF : public TOrvoTEFDResp {
 public:
  bool TransacaoAprovada() const override { return true; }
  void ConteudoToProperty() override;
  // Stores the value, escaped, as line Identificacao-000.
  void GravaInformacao(int32_t Identificacao, const std::string& Informacao);
};

// The part of a text from the 1-based position, at most ATamanho characters; empty past its end.
std::string TrechoDTEF(std::string_view ATexto, size_t AInicio, size_t ATamanho);
// The reply lines of a payment from its receipt and the library's basic (L) and extended (E) logs
// (texts of at most 258 characters).
void MontarRespostaDTEF(TOrvoTEFArquivo& AConteudo, const rtl::TStringList& AComprovante,
                        const std::string& AControle, std::string_view L, std::string_view E);
// The amount as the library takes it: cents, twelve digits.
std::string ValorDTEF(double AValor);

class TOrvoTEFDCliDTEF : public TOrvoTEFDClassFormatoProprio {
 public:
  explicit TOrvoTEFDCliDTEF(TOrvoTEFD& AOwner);
  ~TOrvoTEFDCliDTEF() override;

  // The folder where the library writes its receipt files, with its final separator (its own
  // setting: the base's reply file stays empty, as no reply file is read).
  const std::string& ArqResp() const { return fArqResp; }
  void SetArqResp(std::string_view AValor);
  std::string NumeroTerminal;
  // The folder of the library; empty lets the system find "DPOSDRV.DLL" by name.
  std::string PathDLL;
  TOrvoTEFDCliDTEFExibeMenu OnExibeMenu;
  TOrvoTEFDCliDTEFObtemInformacao OnObtemInformacao;

  void Inicializar() override;
  void DesInicializar() override;
  void AtivarGP() override;
  bool ADM() override;
  bool CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = "",
           int32_t Moeda = 0) override;
  bool CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
           const std::string& CMC7, char TipoPessoa, const std::string& DocumentoPessoa, rtl::TDateTime DataCheque,
           const std::string& Banco, const std::string& Agencia, const std::string& AgenciaDC,
           const std::string& Conta, const std::string& ContaDC, const std::string& Cheque,
           const std::string& ChequeDC, const std::string& Compensacao) override;
  using TOrvoTEFDClassFormatoProprio::NCN;
  void NCN(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao, double Valor,
           const std::string& DocumentoVinculado) override;
  using TOrvoTEFDClassFormatoProprio::CNF;
  void CNF(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao,
           const std::string& DocumentoVinculado) override;
  using TOrvoTEFDClassFormatoProprio::CNC;
  bool CNC(const std::string& Rede, const std::string& NSU, rtl::TDateTime DataHoraTransacao, double Valor,
           const std::string& CodigoAutorizacaoTransacao) override;

  void ColetaPinPad(TOrvoTEFDCliDTEFTipoColetaPinPad TipoColeta, std::string& Dado);

 private:
  std::string NomeDaBiblioteca() const;
  void CarregarFuncoes();
  template <typename F>
  F Funcao(size_t APonto) const {
    return reinterpret_cast<F>(fVinculos.Ponto(APonto));
  }
  int32_t IniciaFuncaoDPOS(int32_t AModalidade, const std::string& AHeader, double AValor, std::string ADocumento);
  void FinalizaTransacaoDPOS(const std::string& ARede, bool AConfirma, const std::string& ANSU,
                             const std::string& ADocumento);
  // The lines of a receipt file of the library (Windows-1252); none when it is missing.
  rtl::TStringList LerComprovante(const std::string& AArquivo) const;
  std::string LogDaUltimaTransacao(bool AEstendido);
  void FinalizaTransacao();

  TVinculosDeBiblioteca fVinculos;
  std::string fArqResp;
  std::string fDocumentosProcessados;
};

}  // namespace orvo::tef
