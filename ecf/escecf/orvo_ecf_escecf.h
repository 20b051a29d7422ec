// ecf/escecf/orvo_ecf_escecf.h — the driver of fiscal printers speaking the ESC/ECF standard:
// SOH frames over a serial port (SYN synchronisation, ACK, ENQ status requests, DC1 busy
// answers, replies in blocks) or as text lines through the Epson library on the "DLL" port; the
// printer's brand read at activation (code page, columns, footer lines, error tables); the
// answer memory kept on disk for what the printer does not report; the state, counters and
// totals read from its registers.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ecf/ecf_class.h"
#include "ecf/escecf/escecf_protocolo.h"

namespace orvo::ecf {

class TOrvoECFEscECF;

// The serial transport and the state of one exchange.
class TOrvoECFEscECFProtocolo {
 public:
  explicit TOrvoECFEscECFProtocolo(TOrvoECFEscECF& Driver) : fpECFEscECF(Driver) {}
  virtual ~TOrvoECFEscECFProtocolo() = default;
  TOrvoECFEscECFProtocolo(const TOrvoECFEscECFProtocolo&) = delete;
  TOrvoECFEscECFProtocolo& operator=(const TOrvoECFEscECFProtocolo&) = delete;

  virtual void Ativar();
  virtual void Desativar();
  virtual std::string EnviaComando_ECF(const std::string& ACmd);
  virtual bool VerificaFimLeitura(std::string& Retorno, rtl::TDateTime& TempoLimite);
  bool Sincronizou() const { return fsSincronizou; }

 protected:
  // The raw command text of the application: CMD, EXT, then one parameter per line.
  void InterpretarComando(const std::string& ACmd);
  // The error text of the reply, then the raise (or the out-of-paper handling).
  std::string TextoDeErro();
  void TratarErro(const std::string& erro);

  TOrvoECFEscECF& fpECFEscECF;

 private:
  void Sincronizar();
  void PedirStatus(std::string& Retorno, rtl::TDateTime& TempoLimite);
  void Reenviar(std::string& Retorno, rtl::TDateTime& TempoLimite);
  bool TratarCompleto(std::string& Retorno, rtl::TDateTime& TempoLimite);

  uint8_t fsFalhas = 0;
  bool fsACK = false;
  int32_t fsWAKCounter = 0;
  rtl::TDateTime fsTimeOutStatus = 0;
  bool fsSincronizou = false;
  int32_t fsTentativasSincronizacao = 0;
  uint8_t fsSPR = 0;
  // Frames resent in one command (not taken, or a busy printer in a loop): at most 5.
  int32_t fsReenvios = 0;
};

// The transport through the Epson library: each command handed as text, the answer as text.
class TOrvoECFEscECFProtocoloEpsonDLL : public TOrvoECFEscECFProtocolo {
 public:
  explicit TOrvoECFEscECFProtocoloEpsonDLL(TOrvoECFEscECF& Driver);
  void Ativar() override;
  void Desativar() override;
  std::string EnviaComando_ECF(const std::string& ACmd) override;
  bool VerificaFimLeitura(std::string&, rtl::TDateTime&) override { return true; }

 private:
  void CarregarFuncao(const char* nome, void*& campo);
  void* xEPSON_Serial_Abrir_Porta = nullptr;
  void* xEPSON_Serial_Fechar_Porta = nullptr;
  void* xEPSON_Send_From_FileEX = nullptr;
  bool fsPortaAberta = false;
};

class TOrvoECFEscECF : public TOrvoECFClass {
 public:
  explicit TOrvoECFEscECF(TOrvoECF* AOwner);
  ~TOrvoECFEscECF() override;

  // The answer memory chosen by the application; empty: "OrvoECFEscECF" + printer number in 3
  // digits + ".txt" in PastaDados (the program folder when empty).
  std::string NomeArqMemoria;
  std::string PastaDados;
  // The library file that stands for "InterfaceEpson.dll", looked up in PathDLL.
  std::string ArquivoDLL;
  const std::string& ArqMemoria() const { return fsArqMemoria; }

  TOrvoECFEscECFComando& EscECFComando() { return *fsEscECFComando; }
  TOrvoECFEscECFResposta& EscECFResposta() { return *fsEscECFResposta; }
  TOrvoECFEscECFProtocolo& EscECFProtocolo() { return *fsEscECFProtocolo; }
  const std::string& MarcaECF() const { return fsMarcaECF; }
  bool IsBematech() const;
  bool IsDaruma() const;
  bool IsEpson() const;
  TOrvoECFEscECFMarca Marca() const;

  // ---- Exchange ----
  std::string EnviaComando_ECF(const std::string& cmd) override;
  bool VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) override;
  std::string DescricaoErro() const;
  // The command object's command through the base exchange; the reply is in EscECFResposta.
  void EnviarComando();

  // ---- Class and activation ----
  std::string ModeloStr() override;
  void Ativar() override;
  void Desativar() override;
  std::string RetornaInfoECF(const std::string& Registrador) override;
  void SalvarMemoria(bool ForcarVendaBruta = false);
  void CarregarMemoria();

  // ---- State and registers ----
  TDateTime DataHora() override;
  std::string NumCupom() override;
  std::string NumECF() override { return fsNumECF; }
  std::string NumLoja() override;
  std::string NumSerie() override { return RetornaInfoECF("15|4"); }
  std::string NumVersao() override { return fsNumVersao; }
  double Subtotal() override;
  double TotalPago() override;
  std::string NumReducoesZRestantes() override { return Contador("1|15"); }
  std::string CNPJ() override { return RetornaInfoECF("15|8"); }
  std::string IE() override { return RetornaInfoECF("15|9"); }
  std::string IM() override { return RetornaInfoECF("15|10"); }
  std::string Cliche() override;
  std::string UsuarioAtual() override { return "1"; }
  TDateTime DataHoraSB() override;
  std::string SubModeloECF() override { return fsModeloECF; }
  std::string PAF() override { return fsPAF; }
  TDateTime DataMovimento() override;
  std::string NumCRO() override;
  std::string NumCCF() override { return Contador("1|5"); }
  std::string NumGNF() override { return Contador("1|2"); }
  std::string NumGRG() override { return Contador("1|9"); }
  std::string NumCDC() override { return Contador("1|8"); }
  std::string NumCFC() override { return Contador("1|11"); }
  std::string NumGNFC() override { return Contador("1|10"); }
  std::string NumCRZ() override { return Contador("1|4"); }
  std::string NumCFD() override { return Contador("1|7"); }
  std::string NumNCN() override { return Contador("1|14"); }
  std::string NumCOOInicial() override;
  int32_t NumUltItem() override;
  TOrvoECFEstado Estado() override;
  bool GavetaAberta() override { return RetornaInfoECF("16|1") == "1"; }
  bool PoucoPapel() override { return RetornaInfoECF("16|2") > "0"; }
  bool HorarioVerao() override;
  bool ParamDescontoISSQN() override { return true; }
  TOrvoECFTipoDocumento TipoUltimoDocumento() override;

  // ---- Tables ----
  // Accents replaced by their plain letters, other characters outside printable ASCII by
  // blanks, cut to 15 characters: the form programmed and looked up.
  static std::string NormalizarDescricao(const std::string& Descricao);
  void CarregaAliquotas() override;
  void LerTotaisAliquota() override { CarregaAliquotas(); }
  using TOrvoECFClass::AchaICMSAliquota;
  TOrvoECFAliquota* AchaICMSAliquota(std::string& AliquotaICMS) override;
  void ProgramaAliquota(double Aliquota, char Tipo = 'T', const std::string& Posicao = "") override;
  void CarregaTotalizadoresNaoTributados() override;
  void LerTotaisTotalizadoresNaoTributados() override { CarregaTotalizadoresNaoTributados(); }
  void CarregaFormasPagamento() override;
  void LerTotaisFormaPagamento() override;
  void ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado = true,
                              const std::string& Posicao = "") override;
  TOrvoECFFormaPagamento* AchaFPGDescricao(const std::string& Descricao, bool BuscaExata = false,
                                           bool IgnorarCase = true, bool IgnorarAcentos = false) override;
  void CarregaRelatoriosGerenciais() override;
  void LerTotaisRelatoriosGerenciais() override;
  void ProgramaRelatorioGerencial(std::string& Descricao, const std::string& Posicao = "") override;
  TOrvoECFRelatorioGerencial* AchaRGDescricao(const std::string& Descricao, bool BuscaExata = false,
                                              bool IgnorarCase = true) override;
  void CarregaComprovantesNaoFiscais() override;
  void LerTotaisComprovanteNaoFiscal() override;
  void ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo = "",
                                    const std::string& Posicao = "") override;
  TOrvoECFComprovanteNaoFiscal* AchaCNFDescricao(const std::string& Descricao, bool BuscaExata = false,
                                                 bool IgnorarCase = true) override;

  // ---- Fiscal coupon ----
  void AbreCupom() override;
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
  // The observation's line breaks as the brand and transport print them.
  void AjustarQuebrasDeLinha(std::string& Texto) const;

  // ---- Documents ----
  int32_t EstornaCCD(bool Todos = true) override;
  // Reverses consecutive vouchers from a COO, forwards or backwards; the number reversed.
  int32_t EstornaCCD(int32_t NumCupomFiscal, bool ADiante);
  void FechaRelatorio() override;
  void IdentificaOperador(const std::string& Nome) override;
  void AbreNaoFiscal(const std::string& CPF_CNPJ = "", const std::string& Nome = "",
                     const std::string& Endereco = "") override;
  void RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string& Obs = "") override;
  void FechaNaoFiscal(const std::string& Observacao = "", int32_t IndiceBMP = 0) override;
  void CancelaItemNaoFiscal(int32_t AItem) override { CancelaItemVendido(AItem); }
  void Sangria(double Valor, const std::string& Obs, const std::string& DescricaoCNF, const std::string& DescricaoFPG,
               int32_t IndiceBMP = 0) override;
  void Suprimento(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                  const std::string& DescricaoFPG, int32_t IndiceBMP = 0) override;
  void AbreRelatorioGerencial(int32_t Indice = 0) override;
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP = 0) override;
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                          const std::string& CodComprovanteNaoFiscal, double Valor) override;
  void LinhaCupomVinculado(const std::string& Linha) override { LinhaRelatorioGerencial(Linha, 0); }
  void SegundaViaVinculado() override { ComandoSemParametros(14); }
  void ReimpressaoVinculado() override { ComandoSemParametros(15); }
  void AbreGaveta() override { ComandoSemParametros(6); }
  void CortaPapel(bool CorteParcial = false) override;
  void MudaHorarioVerao() override { MudaHorarioVerao(!HorarioVerao()); }
  void MudaHorarioVerao(bool EHorarioVerao) override;
  void IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) override;
  // ---- Readings, Z reduction and file exports ----
  void LeituraX() override;
  void LeituraXSerial(rtl::TStringList& Linhas) override;
  void ReducaoZ(TDateTime DataHora = 0) override;
  void LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;
  void LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false) override;
  std::string CapturaXMLCupom(const std::string& Inicial, const std::string& Final, int32_t Tipo);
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

  // ---- Z-reduction data and formatting tags ----
  // A reduction whose answer does not read leaves the record empty.
  std::string DadosUltimaReducaoZ() override;
  // The reading itself, filling the record as it goes.
  std::string LerDadosUltimaReducaoZ();
  // The Bematech record of reduction `crz` from the printed fiscal-memory reading.
  void LerDadosRZPelaLeituraMF(int32_t crz);
  // Money of the field after `Id` (after `Id` and a matching rate, but on Daruma with rate 0)
  // in `Campos`; -1 when absent or blank; a rate or total that is no number raises.
  double ProcurarTotal(const rtl::TStringList& Campos, const std::string& Id, double Aliquota) const;
  std::string TraduzirTag(const std::string& ATag) override;
  std::string TraduzirTagBloco(const std::string& ATag, const std::string& Conteudo) override;

  // The text in lines of Colunas characters (at most MaxLinhas, 0 = any), each ending in LF,
  // the last LF turned into NUL.
  void QuebrarLinhas(std::string& Texto, int32_t MaxLinhas);

 private:
  friend class TOrvoECFEscECFProtocolo;
  friend class TOrvoECFEscECFProtocoloEpsonDLL;
  // Field n (from 1) of the reply of the register read last; the list's index error past it.
  std::string Campo(int n) const;
  std::string Contador(const std::string& Registrador);
  double ValorRegistrador(const std::string& Registrador);
  TTabelaTotalizadores Totalizadores() override;
  double LerTotalizador(const TRegistroTotalizador& Linha) override;
  double ValorMemoria(const std::string& Nome) const;
  void TratarFimDePapelDoDriver() { TratarFimDePapel(); }
  void EscolherTransporte();
  void AddParamsConsumidor();
  void ComandoSemParametros(uint8_t CMD);
  // The reply fields joined, as the lines of `Linhas`.
  void LinhasDaResposta(rtl::TStringList& Linhas);
  void LeituraMF(int32_t Destino, bool Simplificada, int32_t Faixa, const std::string& Inicio, const std::string& Fim);
  void ReducaoZTentativa(TDateTime DataHora, bool SemDataTentado, bool CancelamentoTentado);
  // The maker's own driver of the brand (none for other brands), on this driver's port lent to
  // it for one operation; the port, its settings and this driver come back on every path.
  std::unique_ptr<TOrvoECFClass> CriarECFNativo();
  void ComECFNativo(const std::function<void(TOrvoECFClass&)>& Operacao, const std::function<void()>& SemNativo);
  void MovimentoDeCaixa(int32_t Tipo, double Valor, const std::string& Obs);
  void EnviarConsumidor();
  // Memory entries from the reply's first fields, when the reply has at least that many.
  void GuardarCampos(std::initializer_list<const char*> Nomes);
  void CancelaCupomTentativa(int32_t NumCOOCancelar, bool Repeticao);
  void CancelarCupomOuRelatorio(int32_t NumCOOCancelar, bool Repeticao);
  TOrvoECFEstado EstadoDoComponente();
  std::string NumCupomDoComponente();

  void LerExtensaoRZEpson(int32_t crz);
  // Commands 84, 85 and 86: the position, the description normalised (changed in place), then
  // the entry's flag when there is one.
  void ProgramarEntrada(uint8_t CMD, int64_t Posicao, std::string& Descricao, const std::string& Marcador);

  std::string fsPAF;
  std::string fsNumVersao, fsVersaoEscECF, fsNumECF, fsNumCRO, fsNumLoja;
  TDateTime fsDataHoraSB = 0;
  std::unique_ptr<TOrvoECFEscECFComando> fsEscECFComando;
  std::unique_ptr<TOrvoECFEscECFResposta> fsEscECFResposta;
  std::unique_ptr<TOrvoECFEscECFProtocolo> fsEscECFProtocolo;
  std::string fsMarcaECF, fsModeloECF;
  bool fsEmPagamento = false;
  std::string fsArqMemoria;
};

void RegistrarDriverEscECF();

}  // namespace orvo::ecf
