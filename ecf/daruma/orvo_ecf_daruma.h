// ecf/daruma/orvo_ecf_daruma.h — the driver of Daruma fiscal printers over a serial port. Three
// command families are chosen once per activation by model detection: the printers with a
// detail memory (FS commands, numbered information registers, replies with error, extended
// error and warning codes), the FS-2000 (ESC commands, a two-digit error code) and the FS-345
// family (ESC commands, an error reply beginning with ":E").
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ecf/ecf_class.h"

namespace orvo::ecf {

// The printer models, in the order operations compare them (fs600 or later …); fsIndefinido,
// the last, counts as later than every real model.
enum TOrvoModelosDaruma {
  fs315,
  fs345,
  fs2000,
  fs600,
  fs2100T,
  fs600USB,
  fs700L,
  fs700H,
  fs700M,
  fsMACH1,
  fsMACH2,
  fsMACH3,
  fsIndefinido
};

// The escape sequence of a formatting tag ("<e>" expanded, "<n>" bold, "<s>" underlined, "<c>"
// condensed and their ends); every other tag gives "".
std::string TraduzirTagDaruma(const std::string& ATag);
// The barcode command of a barcode tag with its content, by the component's barcode settings;
// a tag that is no barcode gives the content unchanged. The ESC/ECF driver's printer takes the
// settings as single bytes.
std::string TraduzirTagBlocoDaruma(const std::string& ATag, const std::string& Conteudo, TOrvoECFClass& Driver);
std::string MontaCodBarrasDaruma(int32_t Tipo, const std::string& Conteudo, TOrvoECFClass& Driver);

// The message of an error code of the printer's own table (0..255), also used by the ESC/ECF
// driver for the maker-specific errors of these printers; "Erro não catalogado!" when unknown.
std::string DescricaoErroEspecificoDaruma(int32_t Codigo);
// The message of the main error code of a reply; "" for a code outside the table.
std::string DescricaoErroDaruma(int32_t Codigo);
// The message of an extended error code (1..403); "Erro não documentado" outside or unused.
std::string DescricaoErroEstendidoDaruma(int32_t Codigo);
// The message of a return code of the maker's library; "Erro desconhecido." when unknown.
std::string DescricaoRetornoDLLDaruma(int32_t Codigo);

class TOrvoECFDaruma : public TOrvoECFClass {
 public:
  explicit TOrvoECFDaruma(TOrvoECF* AOwner);
  ~TOrvoECFDaruma() override = default;

  // ---- The frame and the exchange ----
  // The bytes sent for a command: FS commands and GS 06 get their XOR check byte (and FS
  // commands whose check byte is ESC, FS or GS a NUL after it); every other command gets CR.
  static std::string MontaFrame(const std::string& cmd);
  // The reply within the bytes received: from the last colon of the first run of colons to
  // the end, once a CR follows it; "" while incomplete.
  static std::string ExtraiResposta(const std::string& Recebido);
  std::string EnviaComando_ECF(const std::string& cmd) override;
  bool VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) override;
  bool VerificaFimImpressao(TDateTime& TempoLimite) override;
  void Ativar() override;
  // Puts a printer with a detail memory on line (GS 08); the others need nothing.
  void ComutaOnLine();

  // ---- Family and model ----
  TOrvoModelosDaruma ModeloDaruma() const { return fsModeloDaruma; }
  bool FamiliaFS2000() const { return !MFD && fsNumVersao == "2000"; }
  bool FamiliaFS345() const { return !MFD && !FamiliaFS2000(); }
  int32_t Erro() const { return fsErro; }
  int32_t ErroEstendido() const { return fsErroSTD; }
  int32_t CodAviso() const { return fsCodAviso; }
  // A text read back from the printer without its print-control sequences.
  std::string RemoveComandosImpressao(const std::string& Texto) const;

  // ---- Registers, identification and state ----
  std::string RetornaInfoECF(const std::string& Registrador) override;
  std::string NumVersao() override;
  std::string SubModeloECF() override;
  std::string NumECF() override;
  std::string NumLoja() override;
  std::string CNPJ() override;
  std::string IE() override;
  std::string IM() override;
  std::string Cliche() override;
  std::string UsuarioAtual() override;
  std::string PAF() override;
  TDateTime DataHora() override;
  TDateTime DataHoraSB() override;
  TDateTime DataHoraUltimaReducaoZ() override;
  // The grand total and change of the older families, the gross sale (the grand total less the
  // one at the day's start) and the non-fiscal total are read apart; the rest from the table of
  // the family (detail memory or FS-345).
  double Total(TTotalizador Totalizador) override;
  int32_t NumUltItem() override;
  bool Arredonda() override;
  bool ParamDescontoISSQN() override;
  std::string NumSerie() override;
  std::string NumSerieMFD() override;
  std::string NumCupom() override;
  std::string NumCCF() override;
  std::string NumCRO() override;
  std::string NumCRZ() override;
  std::string NumCOOInicial() override;
  std::string NumGNF() override;
  std::string NumGRG() override;
  std::string NumCDC() override;
  std::string NumCFC() override;
  std::string NumReducoesZRestantes() override;
  double Subtotal() override;
  double TotalPago() override;
  TDateTime DataMovimento() override;
  TOrvoECFEstado Estado() override;
  bool GavetaAberta() override;
  bool PoucoPapel() override;
  bool HorarioVerao() override;
  // ---- Fiscal coupon ----
  void AbreCupom() override;
  void LegendaInmetroProximoItem() override;
  void VendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaECF, double Qtd,
                 double ValorUnitario, double ValorDescontoAcrescimo = 0, const std::string& Unidade = "",
                 const std::string& TipoDescontoAcrescimo = "%", const std::string& DescontoAcrescimo = "D",
                 int32_t CodDepartamento = -1) override;
  void DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo = 0, const std::string& DescontoAcrescimo = "D",
                                     const std::string& TipoDescontoAcrescimo = "%", int32_t NumItem = 0) override;
  void SubtotalizaCupom(double DescontoAcrescimo = 0, const std::string& MensagemRodape = "") override;
  void CancelaDescontoAcrescimoSubTotal(char TipoAcrescimoDesconto) override;
  void EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao = "",
                       bool ImprimeVinculado = false, int32_t CodMeioPagamento = 0) override;
  void EstornaPagamento(const std::string& CodFormaPagtoEstornar, const std::string& CodFormaPagtoEfetivar,
                        double Valor, const std::string& Observacao = "") override;
  void FechaCupom(const std::string& Observacao = "", int32_t IndiceBMP = 0) override;
  void CancelaCupom(int32_t NumCOOCancelar = 0) override;
  void CancelaItemVendido(int32_t NumItem) override;
  void CancelaItemVendidoParcial(int32_t NumItem, double Quantidade) override;
  void CancelaDescontoAcrescimoItem(int32_t NumItem, const std::string& TipoAcrescimoDesconto = "D") override;
  void FechaRelatorio() override;

  // ---- Non-fiscal receipts and cash ----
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
  void CancelaItemNaoFiscal(int32_t AItem) override;
  void Sangria(double Valor, const std::string& Obs, const std::string& DescricaoCNF, const std::string& DescricaoFPG,
               int32_t IndiceBMP = 0) override;
  void Suprimento(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                  const std::string& DescricaoFPG, int32_t IndiceBMP = 0) override;

  // ---- Reports and readings ----
  void LeituraX() override;
  void LeituraXSerial(rtl::TStringList& Linhas) override;
  void ReducaoZ(TDateTime DataHora = 0) override;
  void AbreRelatorioGerencial(int32_t Indice = 0) override;
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP = 0) override;
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                          const std::string& CodComprovanteNaoFiscal, double Valor) override;
  void LinhaCupomVinculado(const std::string& Linha) override;
  void SegundaViaVinculado() override;
  void ReimpressaoVinculado() override;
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
  // The 31 characters of the document kinds a detail-memory reading covers.
  static std::string MontaFiltroDocumentos(TOrvoECFTipoDocumentoSet Documentos);

  // ---- Tables ----
  void CarregaAliquotas() override;
  TOrvoECFAliquota* AchaICMSAliquota(std::string& AliquotaICMS) override;
  using TOrvoECFClass::AchaICMSAliquota;
  void LerTotaisAliquota() override;
  void CarregaTotalizadoresNaoTributados() override;
  void LerTotaisTotalizadoresNaoTributados() override;
  void CarregaFormasPagamento() override;
  void CarregaComprovantesNaoFiscais() override { CarregaFormasPagamento(); }
  void ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado = true,
                              const std::string& Posicao = "") override;
  void ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo = "",
                                    const std::string& Posicao = "") override;
  void ProgramaAliquota(double Aliquota, char Tipo = 'T', const std::string& Posicao = "") override;
  // The record of the last Z reduction (register 140, printers with a detail memory); "" on the
  // older families.
  std::string DadosUltimaReducaoZ() override;
  void LerTotaisFormaPagamento() override;
  void LerTotaisComprovanteNaoFiscal() override { LerTotaisFormaPagamento(); }
  void CarregaRelatoriosGerenciais() override;
  void LerTotaisRelatoriosGerenciais() override { CarregaRelatoriosGerenciais(); }
  void ProgramaRelatorioGerencial(std::string& Descricao, const std::string& Posicao = "") override;
  // The linked-receipt types (FS-345 family), loaded with the payment methods.
  TOrvoECFComprovantesNaoFiscais& ComprovantesNaoFiscaisVinculado();
  TOrvoECFComprovanteNaoFiscal* AchaCNFVincIndice(const std::string& Indice);
  TOrvoECFComprovanteNaoFiscal* AchaCNFVincDescricao(const std::string& Descricao);

  // ---- Configuration and tags ----
  void MudaHorarioVerao() override;
  void MudaHorarioVerao(bool EHorarioVerao) override;
  void MudaArredondamento(bool Arredondar) override;
  void ImpactoAgulhas(int32_t NivelForca = 2) override;
  std::string TraduzirTag(const std::string& ATag) override { return TraduzirTagDaruma(ATag); }
  std::string TraduzirTagBloco(const std::string& ATag, const std::string& Conteudo) override {
    return TraduzirTagBlocoDaruma(ATag, Conteudo, *this);
  }

  // ---- Files made by the maker's library ----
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
  // The program's identification: sent to the printer, then given to the maker's library
  // (whose failures are only logged).
  void IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) override;
  // Stores a bitmap in the printer through the maker's library (printers with a detail memory).
  void ProgramarBitmapPromocional(int32_t AIndice, const std::string& APathArquivo,
                                  devices::TOrvoAlinhamento AAlinhamento) override;
  // Validates a text in the printer (operation 'V' and others), printers with a detail memory.
  bool DecodificaTexto(char Operacao, const std::string& Texto, std::string& Resposta) override;
  // The file of the maker's library within PathDLL ("DarumaFrameWork.dll" in messages).
  std::string ArquivoDarumaFrameWork = "libDarumaFrameWork.so";

  // ---- Other operations ----
  void AbreGaveta() override;
  void CortaPapel(bool CorteParcial = false) override;
  void IdentificaOperador(const std::string& Nome) override;
  void ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido, const std::string& Cidade,
                     TDateTime Data, const std::string& Observacao = "") override;
  void CancelaImpressaoCheque() override;

  // Set by model detection only.
  void SetDecimaisPreco(int32_t) override {}
  void SetDecimaisQtd(int32_t) override {}
  // The reply to the query `cmd`, which begins with `Marca` (the colon, or the colon and the
  // query's own echo): one without it holds nothing of the query and is the unreadable-answer
  // error naming `Campo`.
  std::string ConsultaDaruma(const std::string& cmd, const std::string& Marca, std::string_view Campo);

 protected:
  // Resets the work fields of a coupon: no payment phase open, counters block to be read again.
  void LimparDadosCupom();
  // The FS-345 counters block (ESC F4), read once per document; a reply that is not the block is
  // the unreadable-answer error naming `Campo`, the value asked of it.
  std::string LerRet244(std::string_view Campo = "Ret244");
  double fsTotalAPagar = kSemPagamento;
  bool fsEmPagamento = false;

 private:
  // A register's text as the printer keeps it (NULs as blanks, nothing trimmed), so that the
  // entries of a table keep their positions; RetornaInfoECF gives it trimmed.
  std::string RegistradorDaruma(const std::string& Registrador);
  static constexpr double kSemPagamento = -987654;

  // The maker's library, bound for one export and released at its end.
  struct BibliotecaDaruma;
  std::shared_ptr<BibliotecaDaruma> fsBibliotecaDaruma;
  std::string CaminhoDarumaFrameWork() const;
  void CarregarFuncaoDaruma(void*& Ponto, const char* Nome);
  void CarregarDLLDaruma();
  void LiberarDLLDaruma();
  void ConfigurarDLLDaruma(const std::string& Pasta);
  // Loads and configures the library, lends it the port for the call, then releases the
  // library and is active again when it was before, also after a failure.
  void ComDLLDaruma(const std::string& Pasta, const std::function<void()>& Chamada);
  // Whether the library works with the printer on line or with the memory images of a folder.
  bool ExportaEmLinha() const;
  // Copies the library's file onto the destination and then deletes it, unless both are one.
  void EntregaArquivoDaruma(const std::string& Gerado, const std::string& Destino);
  void EspelhoMFDDaruma(const std::string& Tipo, const std::string& Inicial, const std::string& Final,
                        const std::string& NomeArquivo);
  void GerarRelatorioDaruma(const std::string& Relatorio, const std::string& Tipo, const std::string& Inicial,
                            const std::string& Final, const std::string& Gerado, const std::string& NomeArquivo);

  void ProcessaComando(const std::string& cmd);
  // A reading returned through the serial line, complete at FF CR, in lines.
  void LeituraSerial(const std::string& cmd, int32_t TempoLimite, rtl::TStringList& Linhas);
  void ReducaoZTentando(TDateTime DataHora, bool PodeCancelar);
  // The consumer's document, name and address as the printers with a detail memory take them.
  std::string BlocoConsumidor();
  // A bitmap index the printer accepts (0 to 5); 0 when the text carries a barcode.
  int32_t VerificaIndiceBitmap(int32_t Indice, const std::string& Texto = "");
  bool EmModoPreVenda() const { return ModoPreVenda && fsModeloDaruma >= fsMACH1; }
  void Esperar(int32_t Milissegundos);
  int32_t NumeroVersao() const;
  // An amount of the FS-345 totals query (ESC F0) at the given positions, on firmware above 344.
  double TotalF0(size_t Posicao, size_t Tamanho, std::string_view Campo);
  // The sum of the non-taxed totals whose index begins with the letters (MFD).
  double SomaNaoTributados(const std::string& Letras);
  TTabelaTotalizadores Totalizadores() override;
  double LerTotalizador(const TRegistroTotalizador& Linha) override;
  // The non-fiscal receipts' totals of the day, linked and not.
  double SomaNaoFiscais();
  std::string ConsultaHexadecimal(const std::string& cmd, size_t Posicao, int32_t& Digito);

  std::unique_ptr<TOrvoECFComprovantesNaoFiscais> fsCNFVinc;
  std::string fsNumVersao;
  std::string fsNumECF;
  std::string fsNumLoja;
  std::string fsUsuarioAtual;
  std::string fsNumCupom;
  std::string fsNumCCF;
  int32_t fsNumUltimoItem = 0;
  double fsSubTotal = 0;
  char fsArredonda = ' ';
  char fsTipoRel = ' ';
  bool fsEsperaFFCR = false;
  std::vector<std::string> fsComandosImpressao;
  TOrvoModelosDaruma fsModeloDaruma = fsIndefinido;
  std::string fsSubModeloECF;
  std::string fsRet244;
  std::string fsNumCRO;
  int32_t fsErro = 0;
  int32_t fsErroSTD = 0;
  int32_t fsCodAviso = 0;
};

void RegistrarDriverDaruma();

}  // namespace orvo::ecf
