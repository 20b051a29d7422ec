// ecf/swedastx/orvo_ecf_swedastx.h — the driver of Sweda fiscal printers that speak the STX block
// protocol: numbered STX frames acknowledged by ACK, replies of one or more blocks each answered
// ACK or NAK ('!' state notices, '>' report text, '+'/'-' final blocks), run-length pairs, the
// printer's error codes, activation, and the register reads ("34|name") with their cache.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ecf/ecf_class.h"

namespace orvo::ecf {

// One register read: its name exactly as asked and the register text returned.
struct TOrvoECFSwedaInfo34 {
  std::string FSecao;
  std::string FDados;
};

// The registers read since the last command that may have changed them.
class TOrvoECFSwedaCache {
 public:
  int AchaSecao(const std::string& Secao) const;
  void Add(std::unique_ptr<TOrvoECFSwedaInfo34> Info) { FItens.push_back(std::move(Info)); }
  TOrvoECFSwedaInfo34& GetObject(int Index) const;
  void SetObject(int Index, std::unique_ptr<TOrvoECFSwedaInfo34> Info);
  int Count() const { return static_cast<int>(FItens.size()); }
  void Clear() { FItens.clear(); }

 private:
  std::vector<std::unique_ptr<TOrvoECFSwedaInfo34>> FItens;
};

class TOrvoBibliotecaCONVECF;

class TOrvoECFSwedaSTX : public TOrvoECFClass {
 public:
  explicit TOrvoECFSwedaSTX(TOrvoECF* AOwner);
  ~TOrvoECFSwedaSTX() override;

  // ---- Exchange ----
  std::string EnviaComando_ECF(const std::string& cmd) override;
  bool VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) override;
  bool VerificaFimImpressao(TDateTime& TempoLimite) override;
  void Ativar() override;
  std::string RetornaInfoECF(const std::string& Registrador) override;

  // ---- Registers and state ----
  std::string NumCRO() override;
  std::string NumCRZ() override;
  std::string NumGNF() override;
  std::string NumGRG() override;
  std::string NumCCF() override;
  std::string NumCFD() override;
  std::string NumCupom() override;
  std::string NumCDC() override;
  std::string NumNCN() override;
  std::string NumGNFC() override;
  std::string NumCFC() override;
  std::string NumLoja() override;
  std::string NumECF() override;
  bool ParamDescontoISSQN() override;
  std::string SubModeloECF() override;
  std::string NumSerie() override;
  std::string NumVersao() override;
  std::string NumSerieMFD() override;
  std::string UsuarioAtual() override;
  std::string CNPJ() override;
  std::string IE() override;
  std::string IM() override;
  std::string Cliche() override;
  std::string PAF() override;
  TDateTime DataHora() override;
  bool HorarioVerao() override;
  TDateTime DataHoraSB() override;
  TDateTime DataHoraUltimaReducaoZ() override;
  TDateTime DataMovimento() override;
  double Subtotal() override;
  double TotalPago() override;
  int32_t NumUltItem() override;
  std::string NumCOOInicial() override;
  std::string NumReducoesZRestantes() override;
  bool ChequePronto() override;
  bool GavetaAberta() override;
  bool PoucoPapel() override;
  TOrvoECFEstado Estado() override;
  // A reduction whose Z text does not read leaves the record empty.
  std::string DadosUltimaReducaoZ() override;
  // The reading itself, filling the record as it goes.
  std::string LerDadosUltimaReducaoZ();

  // ---- Tables ----
  void CarregaAliquotas() override;
  void LerTotaisAliquota() override;
  using TOrvoECFClass::AchaICMSAliquota;
  TOrvoECFAliquota* AchaICMSAliquota(std::string& AliquotaICMS) override;
  void ProgramaAliquota(double Aliquota, char Tipo = 'T', const std::string& Posicao = "") override;
  void CarregaTotalizadoresNaoTributados() override;
  void LerTotaisTotalizadoresNaoTributados() override;
  void CarregaFormasPagamento() override;
  void LerTotaisFormaPagamento() override;
  void ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado = true,
                              const std::string& Posicao = "") override;
  void CarregaRelatoriosGerenciais() override;
  void LerTotaisRelatoriosGerenciais() override;
  void ProgramaRelatorioGerencial(std::string& Descricao, const std::string& Posicao = "") override;
  void CarregaComprovantesNaoFiscais() override;
  void LerTotaisComprovanteNaoFiscal() override;
  void ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo = "",
                                    const std::string& Posicao = "") override;

  // ---- Documents ----
  void AbreCupom() override;
  void VendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaECF, double Qtd,
                 double ValorUnitario, double ValorDescontoAcrescimo = 0, const std::string& Unidade = "",
                 const std::string& TipoDescontoAcrescimo = "%", const std::string& DescontoAcrescimo = "D",
                 int32_t CodDepartamento = -1) override;
  void DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo = 0, const std::string& DescontoAcrescimo = "D",
                                     const std::string& TipoDescontoAcrescimo = "%", int32_t NumItem = 0) override;
  void SubtotalizaCupom(double DescontoAcrescimo = 0, const std::string& MensagemRodape = "") override;
  void EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao = "",
                       bool ImprimeVinculado = false, int32_t CodMeioPagamento = 0) override;
  void FechaCupom(const std::string& Observacao = "", int32_t IndiceBMP = 0) override;
  void CancelaCupom(int32_t NumCOOCancelar = 0) override;
  void CancelaItemVendido(int32_t NumItem) override;
  void CancelaDescontoAcrescimoItem(int32_t NumItem, const std::string& TipoAcrescimoDesconto = "D") override;
  void NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                         const std::string& Obs = "", int32_t IndiceBMP = 0) override;
  void AbreNaoFiscal(const std::string& CPF_CNPJ = "", const std::string& Nome = "",
                     const std::string& Endereco = "") override;
  void RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string& Obs = "") override;
  void SubtotalizaNaoFiscal(double DescontoAcrescimo = 0, const std::string& MensagemRodape = "") override;
  void EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor, const std::string& Observacao = "",
                                bool ImprimeVinculado = false) override;
  void FechaNaoFiscal(const std::string& Observacao = "", int32_t IndiceBMP = 0) override;
  void CancelaNaoFiscal() override;
  void AbreRelatorioGerencial(int32_t Indice = 0) override;
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP = 0) override;
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                          const std::string& CodComprovanteNaoFiscal, double Valor) override;
  void LinhaCupomVinculado(const std::string& Linha) override;
  void FechaRelatorio() override;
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
  void AbreGaveta() override;
  void CortaPapel(bool CorteParcial = false) override;
  void ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido, const std::string& Cidade,
                     TDateTime Data, const std::string& Observacao = "") override;
  void CancelaImpressaoCheque() override;
  std::string LeituraCMC7() override;
  void MudaHorarioVerao() override;
  void MudaHorarioVerao(bool EHorarioVerao) override;
  void CorrigeEstadoErro(bool Reducao = true) override;
  void IdentificaOperador(const std::string& Nome) override;
  void IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) override;
  std::string TraduzirTag(const std::string& ATag) override;
  std::string TraduzirTagBloco(const std::string& ATag, const std::string& Conteudo) override;
  // The embedded barcode command: STX "10|" type "|" content (zero-filled to `Largura` when above
  // 0) "|1|" height "|" module width "|" "2" or "0" "|A|0" ETX.
  std::string MontaCodigoBarras(char Tipo, const std::string& Conteudo, int Largura);

  // ---- Files through the maker's library ("CONVECF.DLL" in PathDLL) ----
  void EspelhoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                      TOrvoECFTipoDocumentoSet Documentos) override;
  void EspelhoMFD_DLL(int32_t COOInicial, int32_t COOFinal, const std::string& NomeArquivo,
                      TOrvoECFTipoDocumentoSet Documentos) override;
  void ArquivoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                      TOrvoECFTipoDocumentoSet Documentos, devices::TOrvoECFFinalizaArqMFD Finalidade) override;
  void ArquivoMFD_DLL(int32_t ContInicial, int32_t ContFinal, const std::string& NomeArquivo,
                      TOrvoECFTipoDocumentoSet Documentos, devices::TOrvoECFFinalizaArqMFD Finalidade,
                      devices::TOrvoECFTipoContador TipoContador) override;
  void ArquivoMF_Binario_DLL(const std::string& NomeArquivo) override;
  void ArquivoMFD_Binario_DLL(devices::TOrvoECFTipoDownloadMFD Tipo, const std::string& NomeArquivo,
                              const std::string& StrInicial, const std::string& StrFinal) override;
  void PafMF_GerarCAT52(TDateTime DataInicial, TDateTime DataFinal, const std::string& DirArquivos,
                        const std::string& NumeroSerie = "") override;
  // "Cod.: " + the library's result, with its meaning for the known ones.
  static std::string DescricaoErroDLL(int Resultado);
  // The folder where a file named without a folder is written (the program folder when empty).
  std::string PastaDados;

  // The total of a label in a Z text ("GT", "T1800", "NS2" ...): the 18 characters after the label
  // padded to 5, in cents; 0 when the label is absent.
  static double ValorRZ(const std::string& Rotulo, const std::string& TextoZ);

  // STX, the next sequence byte, the command, ETX and the check byte; empty for an empty command.
  std::string PreparaComando(const std::string& cmd);
  static uint8_t CalculaCheckSum(const std::string& Texto);
  static std::string DescricaoErro(int Codigo);
  // The blocks without the '!' state notices (a CMC7 reading, 110, stays).
  static std::string RemoveBlocosDeEstado(const std::string& Blocos);
  // The report text of the '>' blocks, em dashes written as "-".
  static std::string ExtraiTextoDosBlocos(const std::string& Resposta);
  // Each ESC + count pair as the byte before it repeated count − 31 more times (an ESC right after
  // ETX is a check byte and stays).
  static std::string ExpandeRepeticoes(const std::string& Resposta);
  static std::string FormataValor(int Decimais, double Valor);
  // A register text with NULs as blanks, cut before its ETX (empty without one).
  static std::string LimpaRegistro(const std::string& Texto);

  uint8_t SEQ() const { return fsSEQ; }
  const std::string& VerProtocolo() const { return fsVerProtocolo; }
  const TOrvoECFSwedaCache& Cache34() const { return fsCache34; }
  bool PoucoPapelVisto() const { return fsPoucoPapel; }

 private:
  // A field of a register: positions `inicio`..`inicio + tamanho - 1` (from 1), trimmed.
  std::string Campo(const std::string& Registrador, size_t inicio, size_t tamanho);
  std::string CampoLimpo(const std::string& Registrador, size_t inicio, size_t tamanho);
  // The non-taxed totals read afresh, then the sum of the totalizers of the prefix ("F", "NS" ...).
  double SomaNaoTributados(const std::string& Prefixo);
  TTabelaTotalizadores Totalizadores() override;
  double LerTotalizador(const TRegistroTotalizador& Linha) override;
  // The register text with NULs as blanks (a register text as read ends before the block's ETX).
  std::string RegistroLimpo(const std::string& Registrador);
  double Dinheiro(const std::string& Registrador, size_t inicio, size_t tamanho, bool aparado);
  // The consumer line ("12|..."), "0" at the opening, "1" at the closing.
  std::string LinhaConsumidor(const std::string& Momento);
  // The text blocks of a reading's reply, as lines.
  void LinhasDaLeitura(const std::string& Resposta, rtl::TStringList& Linhas);
  // The status reply ("34"), uncached; empty when it is not the status.
  std::string Status(size_t minimo);

  std::string ArquivoNaPasta(const std::string& NomeArquivo) const;
  void CarregaFuncoesDLL();
  void CarregaFuncaoDLL(const char* Nome, void*& Campo);
  // Takes the port from the driver and opens the library's connection with the settings it
  // reads from "SWC.INI", written first beside the library.
  void AbrePortaDLL();
  // Loads the library, lends it the port for `Chamada` and takes it back (the library's close,
  // then Ativo as it was), whatever happens; with `IgnorarFalhaDaVolta` a failure of taking the
  // port back is only logged.
  void ComBibliotecaSTX(const std::function<void()>& Chamada, bool IgnorarFalhaDaVolta = false);
  // The fiscal-memory image downloaded beside the output file (finality MF only), then the
  // fiscal-authority file reproduced from the detail memory.
  void ReproduzirMFD(const std::string& Tipo, const std::string& Inicial, const std::string& Final,
                     const std::string& Arquivo, bool ComMF, const std::string& ErroReproduzir);
  // The memory images the library keeps under the program folder: "SWEDA/<serial>/<name>".
  std::string ImagemDaMemoria(const std::string& Nome) const;

  std::shared_ptr<TOrvoBibliotecaCONVECF> fsBiblioteca;
  void* xECF_AbreConnectC = nullptr;
  void* xECF_DownloadMFD = nullptr;
  void* xECF_GeraRegistrosCAT52MFD = nullptr;
  void* xECF_DownloadMF = nullptr;
  void* xECF_ReproduzirMemoriaFiscalMFD = nullptr;
  void* xECF_FechaPortaSerial = nullptr;

  uint8_t fsSEQ = 42;
  std::string fsVerProtocolo;
  TOrvoECFSwedaCache fsCache34;
  std::string fsRespostasComando;
  uint8_t fsFalhasRX = 0;
  bool fsPoucoPapel = false;
  std::string fsSubModelo;
  std::string fsApplicationPath;
};

void RegistrarDriverSwedaSTX();

}  // namespace orvo::ecf
