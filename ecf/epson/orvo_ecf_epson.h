// ecf/epson/orvo_ecf_epson.h — the driver of Epson fiscal printers: activation on a serial port
// (with the switch between the printer's two speeds) or through the maker's library, the state,
// counters and totals read from the printer, the fiscal coupon, non-fiscal receipts, linked
// receipts and managerial reports, readings and the Z reduction, fiscal-memory files through the
// library, the printer's tables, cheques, CMC-7 and the formatting tags.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "ecf/ecf_class.h"
#include "ecf/epson/epson_protocolo.h"

namespace orvo::ecf {

// The library file standing for the maker's "InterfaceEpson.dll" when no other is set.
inline constexpr const char* kArquivoInterfaceEpson = "libInterfaceEpson.so";

// The formatting tags and barcodes inside printed text (also used by the ESC/ECF driver).
std::string TraduzirTagEpson(const std::string& ATag, TOrvoECFClass& Driver);
std::string TraduzirTagBlocoEpson(const std::string& ATag, const std::string& Conteudo, TOrvoECFClass& Driver);
std::string CodigoBarrasEpson(char Letra, const std::string& Conteudo, TOrvoECFClass& Driver);
std::string QRCodeEpson(const std::string& Conteudo);
// Bold, underline and expanded are process-wide: they last from their tag to the closing one.
void ZerarAtributosEpson();

class TOrvoECFEpson : public TOrvoECFClass {
 public:
  explicit TOrvoECFEpson(TOrvoECF* AOwner);
  ~TOrvoECFEpson() override;

  bool VerificaChecksum = true;
  std::string ArquivoPosCheque = "poscheque.dat";
  // The library file that stands for "InterfaceEpson.dll", looked up in PathDLL.
  std::string ArquivoDLL = kArquivoInterfaceEpson;
  TOrvoECFEpsonComando& EpsonComando() { return *FEpsonComando; }
  TOrvoECFEpsonResposta& EpsonResposta() { return *FEpsonResposta; }

  // ---- Exchange ----
  std::string EnviaComando_ECF(const std::string& cmd) override;
  bool VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) override;
  void InterpretarComando(const std::string& cmd);

  // ---- Activation and the library ----
  void Ativar() override;
  void Desativar() override;
  void CarregarFuncoesDLL();
  void AbrirPortaDLL();
  void FecharPortaDLL(bool Reativar);

  // ---- State, identification, counters and totals ----
  void LimparCache(bool LimparRespostas = true);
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
  std::string PAF() override;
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
  std::string NumCOOInicial() override;
  int32_t NumUltItem() override;
  TOrvoECFEstado Estado() override;
  bool GavetaAberta() override;
  bool PoucoPapel() override;
  bool HorarioVerao() override;
  bool ChequePronto() override;
  bool ParamDescontoISSQN() override;
  TOrvoECFTipoDocumento TipoUltimoDocumento() override;
  void CorrigeEstadoErro(bool Reducao = true) override;

  // ---- Fiscal coupon ----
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
  void IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) override;

  // ---- Non-fiscal receipts, linked receipts and managerial reports ----
  void AbreNaoFiscal(const std::string& CPF_CNPJ = "", const std::string& Nome = "",
                     const std::string& Endereco = "") override;
  void RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string& Obs = "") override;
  void CancelaItemNaoFiscal(int32_t AItem) override;
  void SubtotalizaNaoFiscal(double DescontoAcrescimo = 0, const std::string& MensagemRodape = "") override;
  void EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor, const std::string& Observacao = "",
                                bool ImprimeVinculado = false) override;
  void FechaNaoFiscal(const std::string& Observacao = "", int32_t IndiceBMP = 0) override;
  void CancelaNaoFiscal() override;
  void NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                         const std::string& Obs = "", int32_t IndiceBMP = 0) override;
  void Suprimento(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                  const std::string& DescricaoFPG, int32_t IndiceBMP = 0) override;
  int32_t EstornaCCD(bool Todos = true) override;
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                          const std::string& CodComprovanteNaoFiscal, double Valor) override;
  void LinhaCupomVinculado(const std::string& Linha) override;
  void AbreRelatorioGerencial(int32_t Indice = 0) override;
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP = 0) override;
  void FechaRelatorio() override;

  // ---- Readings, Z reduction and files ----
  void LeituraX() override;
  void LeituraXSerial(rtl::TStringList& Linhas) override;
  void ReducaoZ(TDateTime DataHora = 0) override;
  void LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;
  std::string DadosUltimaReducaoZ() override;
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
  static int32_t MascaraDocumentos(TOrvoECFTipoDocumentoSet Documentos);
  static int32_t CodigoTipoArquivo(devices::TOrvoECFFinalizaArqMFD Finalidade);
  static int32_t ComplementoTipoArquivo(devices::TOrvoECFFinalizaArqMFD Finalidade);
  static std::string CaminhoParaDLL(const std::string& Caminho);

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
  TOrvoECFComprovanteNaoFiscal* AchaCNFDescricao(const std::string& Descricao, bool BuscaExata = false,
                                                 bool IgnorarCase = true) override;
  void CarregaRelatoriosGerenciais() override;
  void LerTotaisRelatoriosGerenciais() override;
  void ProgramaRelatorioGerencial(std::string& Descricao, const std::string& Posicao = "") override;

  // ---- Cheques, CMC-7 and device commands ----
  void ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido, const std::string& Cidade,
                     TDateTime Data, const std::string& Observacao = "") override;
  void CancelaImpressaoCheque() override;
  std::string LeituraCMC7() override;
  void AbreGaveta() override;
  void CortaPapel(bool CorteParcial = false) override;
  void PulaLinhas(int32_t NumLinhas = 0) override;
  void MudaHorarioVerao() override;
  void MudaHorarioVerao(bool EHorarioVerao) override;
  void IdentificaOperador(const std::string& Nome) override;
  // The 15 print positions of a bank's cheque, from the position file or the built-in layout.
  std::string PosicaoChequeDoBanco(const std::string& Banco);

  // ---- Tags ----
  std::string TraduzirTag(const std::string& ATag) override;
  std::string TraduzirTagBloco(const std::string& ATag, const std::string& Conteudo) override;

 private:
  using FuncAbrirPorta = int (*)(int, int);
  using FuncSemArgumentos = int (*)();
  using FuncSendEXX = int (*)(const char*, char*, char*);
  using FuncDadosMF_MFD = int (*)(const char*, const char*, int, int, int, int, const char*);
  using FuncArquivosBinarios = int (*)(const char*, const char*, int, const char*, const char*);
  using FuncBinario = int (*)(const char*);
  using FuncHabilitaEAD = int (*)(int);

  void Comando(const std::string& cmd, const std::string& extensao = "0000");
  void Enviar();
  void InicializarImpressora();
  void CarregarFuncaoDLL(const char* nome, void*& campo);
  std::string CaminhoDaBiblioteca() const;
  // The library call between the port switch: on the serial transport the driver steps aside.
  void ComPortaDLL(const std::function<void()>& chamada);
  const std::string& LerGuardado(const char* cmd, std::string& guardado);
  const std::string& LerTotalizadores();
  TTabelaTotalizadores Totalizadores() override;
  double LerTotalizador(const TRegistroTotalizador& Linha) override;
  const std::string& LerContadores();
  const std::string& LerDadosJornada();
  std::string LerDadosImpressora(int indice);
  std::string CampoDe(const std::string& resposta, int indice);
  double ValorDe(const std::string& resposta, int indice);
  void LerDadosLoja();
  const std::string& DaLoja(const std::string& campo);
  // The printer's "S"/"N" answer to the question `cmd`; any other answer is the
  // unreadable-answer error naming `campo`.
  bool PerguntaSimNao(const char* cmd, std::string_view campo);
  int32_t LerStatusImpressora();
  void GuardarCancelamento();
  void Pagar(const char* cmd, const std::string& CodFormaPagto, double Valor, const std::string& Observacao);
  void EnviarConsumidor(const std::string& extensao);
  void EnviarObservacao(const std::string& Observacao);
  void EnviarIdentificacaoPAF();
  void CancelaCupomTentativa(bool repetir);
  void ReducaoZTentativa(TDateTime DataHora, bool semDataTentado, bool cancelamentoTentado);
  void ExportarTexto(const std::string& inicio, const std::string& fim, int tipoFaixa, int mascara, int tipoArquivo,
                     int complemento, const std::string& NomeArquivo, const std::string& sufixo, bool aspas);
  void LerSerial(const std::string& cmd, const std::string& primeiro, const std::string& proximo,
                 const std::function<void()>& campos, rtl::TStringList& Linhas, bool leituraX);
  void AguardarDocumentoCheque();
  void Esperar(int32_t Milissegundos);
  TDateTime PrazoGlobal() const;

  bool fsUsarDLL = false;
  bool fsTentaDetectarVelocidade = true;
  std::string fsNumVersao;
  bool fsIsFBIII = false;
  std::string fsNumECF, fsNumLoja, fsCNPJ, fsIE, fsIM;
  std::string fsCliche;
  std::string fsUsuarioAtual;
  TDateTime fsDataHoraSB = 0;
  std::string fsSubModeloECF;
  std::string fsRet0906, fsRet0907, fsRet080A;
  int32_t fsBytesIn = 0;
  uint8_t fsByteACK = 0;
  // Replies of the command in hand refused with a NAK (a bad frame or sum): a few are asked
  // again, then the command fails.
  int32_t fsReenviosPedidos = 0;
  std::unique_ptr<TOrvoECFEpsonComando> FEpsonComando;
  std::unique_ptr<TOrvoECFEpsonResposta> FEpsonResposta;
  bool fsImprimeCheque = false;
  bool fsLeituraCMC7 = false;
  std::string fsPAF1, fsPAF2;
  bool fsEmPagamento = false;
  double fsTotalPago = 0;
  void* xEPSON_Serial_Abrir_Porta = nullptr;
  void* xEPSON_Serial_Fechar_Porta = nullptr;
  void* xEPSON_Obter_Dados_MF_MFD = nullptr;
  void* xEPSON_Send_From_FileEXX = nullptr;
  void* xEPSON_Obter_Arquivos_Binarios = nullptr;
  void* xEPSON_Obter_Arquivo_Binario_MF = nullptr;
  void* xEPSON_Obter_Arquivo_Binario_MFD = nullptr;
  void* xEPSON_Config_Habilita_EAD = nullptr;
};

}  // namespace orvo::ecf
