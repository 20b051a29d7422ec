// ecf/fiscnet/orvo_ecf_fiscnet.h — the driver of fiscal printers that speak the FiscNET text
// protocol (Elgin, DataRegis, Termoprinter, Urano and other makers' models): activation with the
// maker and model read from the printer, the command path with the printer's return codes, the
// named registers, indicators, dates and state.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ecf/ecf_class.h"
#include "ecf/fiscnet/fiscnet_comando.h"

namespace orvo::ecf {

class TOrvoECFFiscNET : public TOrvoECFClass {
 public:
  explicit TOrvoECFFiscNET(TOrvoECF* AOwner);
  ~TOrvoECFFiscNET() override;

  TOrvoECFFiscNETComando& FiscNETComando() { return fsFiscNETComando; }
  TOrvoECFFiscNETResposta& FiscNETResposta() { return fsFiscNETResposta; }

  // ---- Exchange ----
  // With empty `cmd` sends the command prepared in FiscNETComando; otherwise the text before
  // the first ";" is the name and each line after it one parameter as written. The result is
  // always empty: the reply is read from FiscNETResposta.
  std::string EnviaComando_ECF(const std::string& cmd) override;
  bool VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) override;
  void Ativar() override;
  void CorrigeEstadoErro(bool Reducao = true) override;

  // The register-reading primitives.
  int64_t LerInteiro(const std::string& Nome);
  double LerMoeda(const std::string& Nome);
  TTabelaTotalizadores Totalizadores() override;
  double LerTotalizador(const TRegistroTotalizador& Linha) override;
  std::string LerTexto(const std::string& Nome);
  bool LerIndicador(const std::string& Nome);

  // ---- State ----
  TDateTime DataHora() override;
  TOrvoECFEstado Estado() override;
  bool GavetaAberta() override;
  bool PoucoPapel() override;
  bool HorarioVerao() override;
  bool ChequePronto() override;

  // ---- Registers ----
  std::string NumCupom() override;
  std::string NumCCF() override;
  std::string NumCRO() override;
  std::string NumCRZ() override;
  std::string NumGRG() override;
  std::string NumGNF() override;
  std::string NumCDC() override;
  std::string NumCFC() override;
  std::string NumReducoesZRestantes() override;
  std::string NumCOOInicial() override;
  std::string NumLoja() override;
  std::string NumECF() override;
  std::string UsuarioAtual() override;
  int32_t NumUltItem() override;
  std::string NumVersao() override;
  std::string NumSerie() override;
  std::string NumSerieMFD() override;
  std::string CNPJ() override;
  std::string IE() override;
  std::string IM() override;
  std::string Cliche() override;
  std::string PAF() override;
  std::string SubModeloECF() override;
  double TotalPago() override;
  double Subtotal() override;
  TOrvoECFTipoDocumento TipoUltimoDocumento() override;
  bool Arredonda() override;
  bool ParamDescontoISSQN() override;
  TDateTime DataMovimento() override;
  TDateTime DataHoraUltimaReducaoZ() override;
  // The last reduction Z from the printer's fixed-position text, as the component's Z record.
  // A reduction whose text does not read leaves the record empty.
  std::string DadosUltimaReducaoZ() override;
  // The reading itself, filling the record as it goes.
  std::string LerDadosUltimaReducaoZ();

  // ---- Tables ----
  void CarregaAliquotas() override;
  void LerTotaisAliquota() override;
  void ProgramaAliquota(double Aliquota, char Tipo = 'T', const std::string& Posicao = "") override;
  using TOrvoECFClass::AchaICMSAliquota;
  TOrvoECFAliquota* AchaICMSAliquota(std::string& AliquotaICMS) override;
  void CarregaFormasPagamento() override;
  void LerTotaisFormaPagamento() override;
  void ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado = true,
                              const std::string& Posicao = "") override;
  void CarregaComprovantesNaoFiscais() override;
  void LerTotaisComprovanteNaoFiscal() override;
  void ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo = "",
                                    const std::string& Posicao = "") override;
  void CarregaRelatoriosGerenciais() override;
  void LerTotaisRelatoriosGerenciais() override;
  void ProgramaRelatorioGerencial(std::string& Descricao, const std::string& Posicao = "") override;

  // ---- Documents ----
  void AbreCupom() override;
  void VendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaECF, double Qtd,
                 double ValorUnitario, double ValorDescontoAcrescimo = 0, const std::string& Unidade = "",
                 const std::string& TipoDescontoAcrescimo = "%", const std::string& DescontoAcrescimo = "D",
                 int32_t CodDepartamento = -1) override;
  void DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo = 0, const std::string& DescontoAcrescimo = "D",
                                     const std::string& TipoDescontoAcrescimo = "%", int32_t NumItem = 0) override;
  void CancelaDescontoAcrescimoItem(int32_t NumItem, const std::string& TipoAcrescimoDesconto = "D") override;
  void SubtotalizaCupom(double DescontoAcrescimo = 0, const std::string& MensagemRodape = "") override;
  void EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao = "",
                       bool ImprimeVinculado = false, int32_t CodMeioPagamento = 0) override;
  void FechaCupom(const std::string& Observacao = "", int32_t IndiceBMP = 0) override;
  void CancelaCupom(int32_t NumCOOCancelar = 0) override;
  void CancelaItemVendido(int32_t NumItem) override;
  void NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                         const std::string& Obs = "", int32_t IndiceBMP = 0) override;
  void AbreNaoFiscal(const std::string& CPF_CNPJ = "", const std::string& Nome = "",
                     const std::string& Endereco = "") override;
  void RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string& Obs = "") override;
  // Reverses the linked vouchers from the current COO down: one, or all until the printer
  // refuses a COO; the number reversed.
  int32_t EstornaCCD(bool Todos = true) override;
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                          const std::string& CodComprovanteNaoFiscal, double Valor) override;
  void LinhaCupomVinculado(const std::string& Linha) override;
  void AbreRelatorioGerencial(int32_t Indice = 0) override;
  // The text goes in blocks of at most 492 bytes cut at a line's end.
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP = 0) override;
  void FechaRelatorio() override;
  void IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) override;

  // ---- Readings ----
  void LeituraX() override;
  void LeituraXSerial(rtl::TStringList& Linhas) override;
  void ReducaoZ(TDateTime DataHora = 0) override;
  void LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;
  void LeituraMFDSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                        TOrvoECFTipoDocumentoSet Documentos) override;
  void LeituraMFDSerial(int32_t COOInicial, int32_t COOFinal, rtl::TStringList& Linhas,
                        TOrvoECFTipoDocumentoSet Documentos) override;
  // The detail-tape document codes of a set of document kinds ("1,3,12,13,14"); empty when the
  // set holds docTodos or no kind with a code.
  static std::string CodigosDocumentos(TOrvoECFTipoDocumentoSet Documentos);
  // A text read back from the printer without its formatting sequences, in lines of the width
  // its own separator lines show (Colunas without one).
  std::string LimparTextoLido(const std::string& Texto);

  // ---- Files through the makers' libraries ----
  // The detail-tape mirror: Elgin's library for an Elgin printer, the serial reading otherwise.
  void EspelhoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                      TOrvoECFTipoDocumentoSet Documentos) override;
  void EspelhoMFD_DLL(int32_t COOInicial, int32_t COOFinal, const std::string& NomeArquivo,
                      TOrvoECFTipoDocumentoSet Documentos) override;
  // The memory file of the official layout for a purpose, by the maker's library.
  void ArquivoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                      TOrvoECFTipoDocumentoSet Documentos, devices::TOrvoECFFinalizaArqMFD Finalidade) override;
  void ArquivoMFD_DLL(int32_t ContInicial, int32_t ContFinal, const std::string& NomeArquivo,
                      TOrvoECFTipoDocumentoSet Documentos, devices::TOrvoECFFinalizaArqMFD Finalidade,
                      devices::TOrvoECFTipoContador TipoContador) override;
  // Raw dumps of the fiscal memory and of the detail tape.
  void ArquivoMF_Binario_DLL(const std::string& NomeArquivo) override;
  void ArquivoMFD_Binario_DLL(devices::TOrvoECFTipoDownloadMFD Tipo, const std::string& NomeArquivo,
                              const std::string& StrInicial, const std::string& StrFinal) override;
  // Where the makers' libraries write files named without a folder (the program folder when empty).
  std::string PastaDados;
  // "Cod.: n - " and the text of a number returned by DLLG2_Gerador, Leitura or ATO17.
  static std::string DescricaoErroDLLFiscNET(int Resultado);

  // ---- Formatting and barcode tags ----
  std::string TraduzirTag(const std::string& ATag) override;
  std::string TraduzirTagBloco(const std::string& ATag, const std::string& Conteudo) override;

  // ---- Device operations ----
  void AbreGaveta() override;
  void CancelaImpressaoCheque() override;
  std::string LeituraCMC7() override;
  void PulaLinhas(int32_t NumLinhas = 0) override;
  void CortaPapel(bool CorteParcial = false) override;
  void MudaHorarioVerao() override;
  void MudaHorarioVerao(bool EHorarioVerao) override;

  // The maker as read at activation, trimmed and in lower case.
  const std::string& MarcaECF() const { return fsMarcaECF; }
  bool EmPagamento() const { return fsEmPagamento; }

 private:
  // A date "dd/mm/yyyy" of a LeData reply with the time "hh:mm:ss" put into it.
  TDateTime LerDataFiscNET(const std::string& NomeData);
  std::string LerHoraFiscNET(const std::string& NomeHora);
  std::string ContadorFiscNET(const std::string& Registrador, int Largura);
  // The consumer's document, name and address as the opening and identifying commands send them.
  void AddConsumidorFiscNET(const std::string& Documento, const std::string& Nome, const std::string& Endereco);
  void EncerraDocumentoFiscNET(int32_t TimeOutComando);
  void EstornaCreditoDebitoFiscNET(int64_t COO);
  int64_t NumCupomFiscNET();
  // Reads back what the printer produced for a serial reading, after `PausaInicial` ms.
  void LerImpressaoFiscNET(rtl::TStringList& Linhas, int PausaInicial);
  void LeituraMFFiscNET(const std::string& Destino, int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada);
  void LeituraMFFiscNET(const std::string& Destino, TDateTime DataInicial, TDateTime DataFinal, bool Simplificada);
  // The serial detail-tape reading; `Intervalo` adds the range's parameters.
  void LeituraMFDFiscNET(const std::function<void()>& Intervalo, int32_t TimeOutComando, rtl::TStringList& Linhas,
                         TOrvoECFTipoDocumentoSet Documentos, int PausaInicial);
  // Reads one position of a table: false when the printer says the position is free (its
  // error name in the message); other failures propagate.
  bool LerPosicaoFiscNET(const char* Comando, const char* Parametro, int Posicao, const char* ErroLivre);
  // The first index of the day totals the printer accepts for "TotalDiaMeioPagamento[" or
  // "TotalDiaNaoFiscal[", found once per activation.
  int32_t BaseTotalDiaFiscNET(int32_t& Base, const std::string& Registrador);

  // The makers' libraries and their entry points, loaded on first use and kept.
  struct BibliotecasFiscNET;
  enum class TBibliotecaFiscNET { DLLG2, Elgin, Leitura };
  TBibliotecaFiscNET BibliotecaDoFabricante() const;
  void CarregaFuncaoFiscNET(void*& Campo, const char* Nome, const char* Biblioteca);
  void CarregaFuncoesFiscNET(TBibliotecaFiscNET Qual);
  // Lends the port to the library for `Chamada` and takes it back, also after a failure.
  void ComBibliotecaFiscNET(const std::function<void()>& Chamada);
  // Opens Elgin's port (writing "ELGIN.ini" in the program folder when the library asks for it),
  // runs `Chamada` and closes the library's port again, also after a failure.
  void ComPortaElginFiscNET(const std::string& Porta, const std::string& Pasta, const std::function<void()>& Chamada);
  std::string PortaDLLFiscNET() const;
  // The current user as the libraries take it: decimal, 1 when the printer's is not a number.
  std::string UsuarioDLLFiscNET();
  void EspelhoElginFiscNET(const std::string& Arquivo, const char* Tipo, const std::string& Inicial,
                           const std::string& Final, const std::string& Usuario);
  // The memory file through Elgin's library or through Leitura and ATO17.
  void ArquivoATO17FiscNET(const std::string& Arquivo, const std::string& Inicial, const std::string& Final,
                           bool PorDatas, const std::string& TipoArquivo);
  void GeraDLLG2FiscNET(void* Funcao, const char* NomeFuncao, const char* Rotulo, const std::string& Arquivo,
                        const std::string& Inicial, const std::string& Final);
  void BinarioFiscNET(const std::string& NomeArquivo, bool MF, const std::string& Inicial, const std::string& Final);
  std::shared_ptr<BibliotecasFiscNET> fsBibliotecas;

  std::string fsNumVersao;
  std::string fsNumECF;
  std::string fsNumLoja;
  std::string fsPAF;
  int32_t fsBaseTotalDiaMeioPagamento = 99;
  int32_t fsBaseTotalDiaNaoFiscal = 99;
  int32_t fsArredonda = -1;
  TOrvoECFFiscNETComando fsFiscNETComando;
  TOrvoECFFiscNETResposta fsFiscNETResposta;
  std::string fsComandoVendeItem;
  std::array<std::string, 11> fsComandosImpressao;
  bool fsEmPagamento = false;
  std::string fsMarcaECF;
  std::string fsModeloECF;
};

void RegistrarDriverFiscNET();

}  // namespace orvo::ecf
