// ecf/bematech/orvo_ecf_bematech.h — the driver of Bematech fiscal printers: the framed command
// with its acknowledge byte and status bytes in the two protocol generations (ESC with ST1/ST2,
// FS with ST1/ST2/ST3), the information registers, the printer's tables, the fiscal coupon and
// passenger ticket, non-fiscal documents, reports and readings, cheques, and the files the
// maker's library makes from the fiscal and detail memories while it holds the port.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ecf/cheques.h"
#include "ecf/ecf_class.h"

namespace orvo::ecf {

// ---- Formatting and barcode tags (also used by the ESC/ECF driver on a Bematech) ----

// The escape sequence of a formatting tag ("<e>" expanded, "<n>" bold …); other tags give "".
std::string BematechTraduzirTag(const std::string& ATag);
// The barcode block of a barcode tag with its code; a tag that is no barcode gives the content.
// Code 39 and Codabar are dropped on old firmware and wrapped in asterisks, except on the ESC/ECF
// driver, which takes them as they come.
std::string BematechTraduzirTagBloco(const std::string& ATag, const std::string& Conteudo, TOrvoECFClass& Driver);
// Width, height, text position and the barcode command for one code (Tamanho > 0: the code is
// left-filled with zeros to that length and cut to it; the printer adds the check digit).
std::string BematechMontaCodBarras(uint8_t Simbologia, const std::string& Codigo, int Tamanho,
                                   TOrvoECFClass& Driver);
// The code trimmed and with an asterisk at each end where it has none.
std::string DelimitarComAsterisco(const std::string& Codigo);

// ---- Status texts ----

// The message of a bit of ST1 or ST2 (older protocol), and of an ST3 value (newer protocol; ""
// above 218).
std::string MensagemST1Bematech(int Bit);
std::string MensagemST2Bematech(int Bit);
std::string MensagemST3Bematech(int Valor);

// The text of a result code of the maker's library: "Cod.: " + code, and " - " + its meaning
// when the code is known.
std::string DescreveErroDLLBematech(int32_t Codigo);

// The company data the maker's library writes into Sintegra and SPED files. An empty field is
// sent as the library's placeholder, and the log says which.
struct TOrvoECFBematechEmpresa {
  std::string RazaoSocial, Endereco, Numero, Complemento, Bairro, Cidade, CEP, Telefone, Fax, Contato;
  std::string CodigoMunicipio;  // IBGE, 7 digits
};

class TOrvoECFBematech : public TOrvoECFClass {
 public:
  explicit TOrvoECFBematech(TOrvoECF* AOwner);
  ~TOrvoECFBematech() override;

  // ---- Settings of the maker's library ----
  // The file the library name "Bemafi32.dll" stands for, in PathDLL.
  std::string ArquivoBemafi32 = "libbemafi32.so";
  // The two keys (256 hexadecimal digits each) the library signs files with; set from the
  // configuration, never logged.
  std::string ChaveK1, ChaveK2;
  TOrvoECFBematechEmpresa Empresa;

  // ---- State ----
  int32_t ACK() const { return fsACK; }
  // The data of a reply and its status bytes (ST3 for the MFD protocol), with the error texts
  // they report in `Erro` ("" when none): `BytesResp` data bytes followed by the status, or (when
  // negative) the status followed by a text and its ETX. The paper near its end is no error.
  static std::string InterpretaResposta(const std::string& Recebido, int32_t BytesResp, bool MFD, bool PedidoDeStatus,
                                        int32_t& ST1, int32_t& ST2, int32_t& ST3, std::string& Erro);
  int32_t ST1() const { return fsST1; }
  int32_t ST2() const { return fsST2; }
  int32_t ST3() const { return fsST3; }
  // The newer protocol (FS prefix, four status bytes) in use.
  bool Protocolo25MFD() const { return fs25MFD; }
  // The owner number handed to the library and to the detail-memory reading.
  std::string Prop();

  // ---- Protocol ----
  std::string PreparaComando(const std::string& cmd) const;
  static bool ACKAceito(int32_t AByte) { return AByte == 6 || AByte == 255; }
  std::string EnviaComando_ECF(const std::string& cmd) override;
  bool VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) override;
  bool VerificaFimImpressao(TDateTime& TempoLimite) override;
  void Ativar() override;

  // ---- Registers and state ----
  std::string RetornaInfoECF(const std::string& Registrador) override;
  std::string LerTotalizadoresParciais();
  TDateTime DataHora() override;
  std::string NumCupom() override;
  std::string NumECF() override;
  std::string NumLoja() override;
  std::string NumSerie() override;
  std::string NumSerieMFD() override;
  std::string NumVersao() override;
  double Subtotal() override;
  double TotalPago() override;
  std::string NumReducoesZRestantes() override;
  std::string CNPJ() override;
  std::string IE() override;
  std::string IM() override;
  std::string Cliche() override;
  std::string UsuarioAtual() override;
  TDateTime DataHoraSB() override;
  std::string SubModeloECF() override;
  std::string PAF() override { return fsPAF; }
  TDateTime DataMovimento() override;
  TDateTime DataHoraUltimaReducaoZ() override;
  std::string NumCRO() override;
  std::string NumCCF() override;
  std::string NumGNF() override;
  std::string NumGRG() override;
  std::string NumCDC() override;
  std::string NumCFC() override;
  std::string NumGNFC() override;
  std::string NumCRZ() override;
  std::string NumCFD() override;
  std::string NumNCN() override;
  std::string NumCCDC() override { return "0000"; }
  // The change (the detail memory's counters) and the gross sale (the grand total less the one
  // at the day's start) are read apart; the other totalisers from the table.
  double Total(TTotalizador Totalizador) override;
  std::string NumCOOInicial() override;
  int32_t NumUltItem() override;
  std::string DadosUltimaReducaoZ() override;
  TOrvoECFEstado Estado() override;
  bool GavetaAberta() override;
  bool PoucoPapel() override;
  bool HorarioVerao() override;
  bool Arredonda() override;
  bool ChequePronto() override;
  bool ParamDescontoISSQN() override;

  // ---- Tables ----
  void CarregaAliquotas() override;
  void LerTotaisAliquota() override;
  TOrvoECFAliquota* AchaICMSAliquota(std::string& AliquotaICMS) override;
  using TOrvoECFClass::AchaICMSAliquota;
  void ProgramaAliquota(double Aliquota, char Tipo = 'T', const std::string& Posicao = "") override;
  void CarregaFormasPagamento() override;
  void LerTotaisFormaPagamento() override;
  TOrvoECFFormaPagamento* AchaFPGDescricao(const std::string& Descricao, bool BuscaExata = false,
                                           bool IgnorarCase = true, bool IgnorarAcentos = false) override;
  void ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado = true,
                              const std::string& Posicao = "") override;
  void CarregaRelatoriosGerenciais() override;
  void LerTotaisRelatoriosGerenciais() override;
  void ProgramaRelatorioGerencial(std::string& Descricao, const std::string& Posicao = "") override;
  void CarregaComprovantesNaoFiscais() override;
  void LerTotaisComprovanteNaoFiscal() override;
  void ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo = "",
                                    const std::string& Posicao = "") override;

  // ---- Fiscal coupon and passenger ticket ----
  void AbreCupom() override;
  void AbreBilhetePassagem(const std::string& Origem, const std::string& Destino, const std::string& Linha,
                           const std::string& Agencia, TDateTime DataHora, const std::string& Poltrona,
                           const std::string& Plataforma, devices::TOrvoECFTipoBilhete Tipo,
                           const std::string& UFDestino, const std::string& PassageiroRG,
                           const std::string& PassageiroNome, const std::string& PassageiroEnd) override;
  void VendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaECF, double Qtd,
                 double ValorUnitario, double ValorDescontoAcrescimo = 0, const std::string& Unidade = "",
                 const std::string& TipoDescontoAcrescimo = "%", const std::string& DescontoAcrescimo = "D",
                 int32_t CodDepartamento = -1) override;
  void VendeItemEx(const TOrvoECFVendeItemEx& Item) override;
  void DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo = 0, const std::string& DescontoAcrescimo = "D",
                                     const std::string& TipoDescontoAcrescimo = "%", int32_t NumItem = 0) override;
  void SubtotalizaCupom(double DescontoAcrescimo = 0, const std::string& MensagemRodape = "") override;
  void EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao = "",
                       bool ImprimeVinculado = false, int32_t CodMeioPagamento = 0) override;
  void FechaCupom(const std::string& Observacao = "", int32_t IndiceBMP = 0) override;
  void CancelaCupom(int32_t NumCOOCancelar = 0) override;
  void CancelaItemVendido(int32_t NumItem) override;
  void CancelaDescontoAcrescimoItem(int32_t NumItem, const std::string& TipoAcrescimoDesconto = "D") override;

  // ---- Non-fiscal documents, reports, readings, settings ----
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
  void AbreGaveta() override;
  void LeituraX() override;
  void LeituraXSerial(rtl::TStringList& Linhas) override;
  void ReducaoZ(TDateTime DataHora = 0) override;
  void AbreRelatorioGerencial(int32_t Indice = 0) override;
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP = 0) override;
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                          const std::string& CodComprovanteNaoFiscal, double Valor) override;
  void LinhaCupomVinculado(const std::string& Linha) override;
  void FechaRelatorio() override;
  void CortaPapel(bool CorteParcial = false) override;
  void MudaHorarioVerao() override;
  void MudaHorarioVerao(bool EHorarioVerao) override;
  void MudaArredondamento(bool Arredondar) override;
  void CorrigeEstadoErro(bool Reducao = true) override;
  void ImpactoAgulhas(int32_t NivelForca = 2) override;
  void IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) override;

  // ---- Cheques and memory readings ----
  void ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido, const std::string& Cidade,
                     TDateTime Data, const std::string& Observacao = "") override;
  void CancelaImpressaoCheque() override;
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
  TOrvoCHQModelos& ModelosCheque() { return *fsModelosCheque; }

  // ---- Files through the maker's library ----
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
  // The library's path: PathDLL + ArquivoBemafi32.
  std::string CaminhoBemafi32() const;
  static int32_t CodigoFinalidade(devices::TOrvoECFFinalizaArqMFD Finalidade);

  std::string TraduzirTag(const std::string& ATag) override { return BematechTraduzirTag(ATag); }
  std::string TraduzirTagBloco(const std::string& ATag, const std::string& Conteudo) override {
    return BematechTraduzirTagBloco(ATag, Conteudo, *this);
  }

 private:
  struct Biblioteca;

  int32_t fsACK = 0, fsST1 = 0, fsST2 = 0, fsST3 = 0;
  std::string fsProp;
  bool fs25MFD = false;
  std::string fsPAF;
  int32_t fsBytesResp = 0;
  int32_t fsFalhasFimImpressao = 0;
  std::string fsNumVersao, fsNumECF, fsNumLoja, fsNumCRO, fsSubModeloECF, fsNumCOOInicial;
  char fsArredonda = ' ';
  double fsTotalPago = 0;
  std::string fsTotalizadoresParciais;
  std::string fsNFCodCNF, fsNFCodFPG;
  double fsNFValor = 0;
  std::unique_ptr<TOrvoCHQModelos> fsModelosCheque;
  std::unique_ptr<Biblioteca> fsBiblioteca;

  // A command with the expected data length (-1: variable) and, when above 0, a least time-out.
  std::string Comando(const std::string& cmd, int32_t BytesResp = 0, int32_t TimeOutMinimo = 0);
  std::string LerRegistrador(int32_t Registrador);
  uint8_t LerByteRegistrador(int32_t Registrador);
  double ValorParcial(int32_t Posicao, int32_t Divisor = 100);
  // The payment methods of the printer's register into the list made for them.
  void CarregaFormasPagamentoDoRegistrador();
  TTabelaTotalizadores Totalizadores() override;
  double LerTotalizador(const TRegistroTotalizador& Linha) override;
  // A text field in the printer's code page, blank-filled and cut to its width.
  std::string Texto(const std::string& Valor, int Largura);
  void LinhasEmBlocos(const std::string& Linha, const std::string& Prefixo, bool Relatorio);
  void LeituraSerial(const std::string& cmd, int32_t TimeOutMinimo, rtl::TStringList& Linhas);
  void VendeItemForma(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaECF,
                      double Qtd, double ValorUnitario, double ValorDescontoAcrescimo, const std::string& Unidade,
                      const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo);

  // The library.
  void CarregaFuncoesDLL();
  void LiberaFuncoesDLL();
  void AjustaBemaFiINI(const std::string& Arquivo, const std::string& Porta, const std::string& Pasta);
  void AbrePortaDLL(const std::string& Pasta);
  void FechaPortaDLL(bool Ativo);
  // One file operation: the port lent to the library for `operacao`, given back and the driver
  // active again (when it was) on every path.
  void ComBiblioteca(const std::string& Pasta, const std::function<void()>& operacao);
  void ConfereChaves() const;
  void ConfereArquivo(const std::string& NomeArquivo, const std::string& Funcao) const;
  std::string DadoEmpresa(const std::string& Valor, const char* Substituto, const char* Campo);
};

// Registers the Bematech driver under ecfBematech (once).
void RegistrarDriverBematech();

}  // namespace orvo::ecf
