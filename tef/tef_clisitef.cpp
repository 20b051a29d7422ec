#include "tef/tef_clisitef.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "foundation/util_bytes.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"
#include "tef/orvo_tefd.h"
#include "tef/tef_txt.h"

namespace orvo::tef {

namespace {

namespace fs = std::filesystem;
using O = TOrvoTEFDOperacaoMensagem;
using Campo = TOrvoTEFDCliSiTefOperacaoCampo;

constexpr const char* kTipoTratamento = "{TipoTratamento=4}";

std::string SoDigitos(std::string_view texto) {
  std::string d;
  for (char c : rtl::Trim(texto))
    if (c >= '0' && c <= '9') d += c;
  return d;
}


// The library's message texts break lines with "@" or "/n".
std::string TextoDeMensagem(const std::string& ABuffer) {
  return foundation::SubstituirTextoRapido(foundation::SubstituirTextoRapido(ABuffer, "@", "\r\n"), "/n", "\r\n");
}

bool CampoRepetido(int32_t id) { return id == 141 || id == 142 || (id >= 600 && id <= 607) || (id >= 611 && id <= 624); }

}  // namespace

// ---- Reply record ---------------------------------------------------------------------------------

void TOrvoTEFDRespCliSiTef::ConteudoToProperty() { ConteudoParaPropriedadesSiTef(*this); }

void TOrvoTEFDRespCliSiTef::GravaInformacao(int32_t Identificacao, const std::string& Informacao) {
  int32_t seq = 0;
  if (CampoRepetido(Identificacao)) {
    seq = 1;
    while (!rtl::Trim(FConteudo.LeInformacao(Identificacao, seq).AsString()).empty()) ++seq;
  }
  FConteudo.GravaInformacao(Identificacao, seq, foundation::EscaparBytes(Informacao));
}

std::string RespostaChequeSiTef(const std::string& CMC7, const std::string& Compensacao, const std::string& Banco,
                                const std::string& Agencia, const std::string& AgenciaDC, const std::string& Conta,
                                const std::string& ContaDC, const std::string& Cheque, const std::string& ChequeDC) {
  if (!CMC7.empty()) return "1:" + CMC7;
  std::string r = "0:";
  const std::pair<const std::string*, int> partes[] = {{&Compensacao, 3}, {&Banco, 3}, {&Agencia, 4},
                                                       {&AgenciaDC, 1},   {&Conta, 10}, {&ContaDC, 1},
                                                       {&Cheque, 6},      {&ChequeDC, 1}};
  for (const auto& [texto, largura] : partes) r += foundation::CompletarAEsquerda(SoDigitos(*texto), largura, U'0');
  return r;
}

// ---- Manager ---------------------------------------------------------------------------------------

TOrvoTEFDCliSiTef::TOrvoTEFDCliSiTef(TOrvoTEFD& AOwner) : TOrvoTEFDClass(AOwner, TOrvoTEFDTipo::gpCliSiTef, "CliSiTef") {
  SetArqReq("");
  SetArqResp("");
  SetArqSTS("");
  SetArqTemp("");
  SetGPExeName("");
  auto r = std::make_unique<TOrvoTEFDRespCliSiTef>();
  r->TipoGP = TOrvoTEFDTipo::gpCliSiTef;
  DefinirResposta(std::move(r));
}

TOrvoTEFDCliSiTef::~TOrvoTEFDCliSiTef() = default;

TOrvoTEFDRespCliSiTef& TOrvoTEFDCliSiTef::RespSiTef() const { return static_cast<TOrvoTEFDRespCliSiTef&>(Resp()); }

std::string TOrvoTEFDCliSiTef::DocumentoFiscal() const {
  if (!fDocumentoFiscal.empty()) return fDocumentoFiscal;
  return rtl::FormatDateTime("hhnnss", Owner().Troca.Agora());
}

rtl::TDateTime TOrvoTEFDCliSiTef::DataHoraFiscal() const {
  return fDataHoraFiscal != 0 ? fDataHoraFiscal : Owner().Troca.Agora();
}

bool TOrvoTEFDCliSiTef::PodeSubtotalizar() const {
  return !Owner().Identificacao.SoftwareHouse.empty() && static_cast<bool>(Owner().OnComandaECFSubtotaliza) &&
         !Owner().AutoEfetuarPagamento();
}

void TOrvoTEFDCliSiTef::Inicializar() {
  if (Inicializado()) return;
  if (!OnExibeMenu) throw EOrvoTEFDErro("Evento \"OnExibeMenu\" não programado");
  if (!OnObtemCampo) throw EOrvoTEFDErro("Evento \"OnObtemCampo\" não programado");
  fAPI.SetInicializada(true);

  if (PortaPinPad > 0) {
    if (!ParametrosAdicionais.Values("PortaPinPad").empty())
      ParametrosAdicionais.SetValues("PortaPinPad", std::to_string(PortaPinPad));
    else
      ParametrosAdicionais.Add("PortaPinPad=" + std::to_string(PortaPinPad));
  }
  if (ParametrosAdicionais.Values("VersaoAutomacaoCielo").empty() && PodeSubtotalizar())
    ParametrosAdicionais.Add("VersaoAutomacaoCielo=" +
                             foundation::CompletarADireita(Owner().Identificacao.SoftwareHouse, 8) + "10");

  std::string parametros = foundation::SubstituirTextoRapido(rtl::Trim(ParametrosAdicionais.Text()), "\r\n", ";");
  if (!parametros.empty()) parametros = "[" + parametros + "]";
  if (!CNPJEstabelecimento.empty() && !CNPJSoftwareHouse.empty())
    parametros += (parametros.empty() ? "" : ";") + std::string("[ParmsClient=1=") + CNPJEstabelecimento + ";2=" +
                  CNPJSoftwareHouse + "]";

  GravaLog("*** ConfiguraIntSiTefInterativoEx. EnderecoIP: " + EnderecoIP + " CodigoLoja: " + CodigoLoja +
           " NumeroTerminal: " + NumeroTerminal + " Resultado: 0" + " ParametrosAdicionais: " + parametros);
  const int32_t sts = fAPI.ConfiguraIntSiTefInterativo(EnderecoIP, CodigoLoja, NumeroTerminal, 0, parametros);
  const std::string erro = TOrvoTEFCliSiTefAPI::TraduzirErroInicializacao(sts);
  if (!erro.empty()) throw EOrvoTEFDErro(erro);

  GravaLog(Name() + " Inicializado CliSiTEF");
  // The library settles its own transactions: what the last run left is confirmed unless the
  // receipt it paid is still open.
  VerificarTransacoesPendentesClass(true);
  MarcarInicializado(true);
}

void TOrvoTEFDCliSiTef::DesInicializar() {
  fAPI.SetInicializada(false);
  TOrvoTEFDClass::DesInicializar();
}

void TOrvoTEFDCliSiTef::AtivarGP() { throw EOrvoTEFDErro("CliSiTef não pode ser ativado localmente"); }

void TOrvoTEFDCliSiTef::ExigirRequisicaoIniciada() {
  if (!fIniciouRequisicao) throw EOrvoTEFDErro("Nenhuma Requisição Iniciada");
}

void TOrvoTEFDCliSiTef::CopiarResposta(std::string& ArquivoBackup) {
  std::error_code erro;
  if (!fArqBackUp.empty() && fs::exists(fArqBackUp, erro) && !fs::remove(fArqBackUp, erro))
    throw EFilerError("Não foi possivel apagar o arquivo \"" + fArqBackUp + "\" de backup!");
  fArqBackUp.clear();
  TOrvoTEFDClass::CopiarResposta(ArquivoBackup);
}

// ---- A function and its dialogue -----------------------------------------------------------------

int32_t TOrvoTEFDCliSiTef::IniciarTransacaoSiTef(int32_t Funcao, const std::string& Header, std::string Restricoes,
                                                 std::string Documento, double Valor) {
  if (!fAPI.Inicializada()) throw EOrvoTEFDErro("CliSiTEF não inicializado");
  if (Documento.empty()) Documento = DocumentoFiscal();
  Req().SetDocumentoVinculado(Documento);
  Req().SetValorTotal(Valor);
  if (AguardandoResposta()) throw EOrvoTEFDErro("Requisição anterior não concluida");
  if (Restricoes.find(kTipoTratamento) == std::string::npos && (Header == "CRT" || Header == "CHQ") &&
      PodeSubtotalizar())
    Restricoes += kTipoTratamento;

  fIniciouRequisicao = true;
  const rtl::TDateTime quando = DataHoraFiscal();
  const std::string data = rtl::FormatDateTime("yyyymmdd", quando), hora = rtl::FormatDateTime("hhnnss", quando);
  const std::string valor = foundation::FormatarNumeroBrasil(Valor);
  fDocumentosProcessados.clear();

  GravaLog("*** IniciaFuncaoSiTefInterativo. Modalidade: " + std::to_string(Funcao) + " Valor: " + valor +
           " Documento: " + Documento + " Data: " + data + " Hora: " + hora + " Operador: " + Operador +
           " Restricoes: " + Restricoes);
  const int32_t sts = fAPI.IniciaFuncaoSiTefInterativo(Funcao, valor, Documento, data, hora, Operador, Restricoes);

  TOrvoTEFDResp& r = Resp();
  r.Clear();
  const int32_t seq = AvancarIDSeq();
  if (Documento.empty()) Documento = std::to_string(seq);
  r.Conteudo().GravaInformacao(899, 100, Header);
  r.Conteudo().GravaInformacao(899, 101, std::to_string(seq));
  r.Conteudo().GravaInformacao(899, 102, Documento);
  r.Conteudo().GravaInformacao(899, 103, std::to_string(static_cast<int64_t>(std::round(Valor * 100))));
  r.TipoGP = TOrvoTEFDTipo::gpCliSiTef;
  return sts;
}

void TOrvoTEFDCliSiTef::AguardarResposta(const std::string& ACodigo, bool& Interromper) {
  if (!Owner().OnAguardaResp) throw EOrvoTEFDErro("Evento \"OnAguardaResp\" não programado");
  Owner().OnAguardaResp(ACodigo, 0, Interromper);
}

int32_t TOrvoTEFDCliSiTef::ConduzirDialogoSiTef() {
  fIniciouRequisicao = true;
  fCancelamento = fReimpressao = false;
  fArqBackUp.clear();
  MarcarAguardandoResposta(true);
  TOrvoTEFD& tef = Owner();
  tef.BloquearMouseTeclado(true);

  int32_t continua = 0;
  std::string resposta, titulo, msgOperador, msgCliente;
  bool interromper = false, perguntarNaMensagem = false, desfazer = false;
  int32_t sts = 0;
  try {
    while (true) {
      GravaLog("ContinuaFuncaoSiTefInterativo, Chamando: Continua = " + std::to_string(continua) +
               " Buffer = " + MascararBufferSiTef(resposta, 0));
      int32_t comando = 0, tipoCampo = 0;
      int16_t minimo = 0, maximo = 0;
      std::string buffer = resposta;
      sts = fAPI.ContinuaFuncaoSiTefInterativo(comando, tipoCampo, minimo, maximo, buffer, kTamanhoBufferSiTef,
                                               continua);
      continua = 0;
      buffer = rtl::TrimRight(buffer);
      if (UsaUTF8) {
        // The library wrote UTF-8: its bytes as they came, then through the ANSI code page.
        const std::string bytes = rtl::Utf8ToCp1252(buffer);
        if (rtl::IsValidUtf8(bytes)) buffer = foundation::FiltrarPelaPaginaAnsi(bytes);
      }
      resposta.clear();
      bool voltarMenu = false, digitado = true;
      GravaLog("ContinuaFuncaoSiTefInterativo, Retornos: STS = " + std::to_string(sts) + " ProximoComando = " +
               std::to_string(comando) + " TipoCampo = " + std::to_string(tipoCampo) + " Buffer = " +
               MascararBufferSiTef(buffer) + " Tam.Min = " + std::to_string(minimo) + " Tam.Max = " +
               std::to_string(maximo));

      if (sts != 10000) {
        GravaLog("*** ContinuaFuncaoSiTefInterativo, Finalizando: STS = " + std::to_string(sts));
      } else {
        if (tipoCampo > 0) resposta = fRespostas.Values(std::to_string(tipoCampo));
        const std::string mensagem = TextoDeMensagem(buffer);
        const bool manter = tipoCampo == 5005;
        // The host may interrupt while the library waits; the function is then undone.
        auto interromperEDesfazer = [&] {
          interromper = false;
          AguardarResposta("52", interromper);
          if (interromper) {
            continua = -1;
            desfazer = true;
          }
        };
        auto capturar = [&](Campo op) {
          tef.BloquearMouseTeclado(false);
          OnObtemCampo(buffer, minimo, maximo, tipoCampo, op, resposta, digitado, voltarMenu);
          tef.BloquearMouseTeclado(true);
        };
        switch (comando) {
          case 0: {
            RespSiTef().GravaInformacao(tipoCampo, buffer);
            switch (tipoCampo) {
              case 1: case 133: case 952: {
                std::string arq;
                CopiarResposta(arq);
                fArqBackUp = arq;
                break;
              }
              case 15: case 25: case 29: RespSiTef().GravaInformacao(tipoCampo, "True"); break;
              case 56: case 57: case 58: fReimpressao = true; break;
              case 107: perguntarNaMensagem = true; break;
              case 110: fCancelamento = true; break;
              default: break;
            }
            break;
          }
          case 1:
            msgOperador = mensagem;
            tef.DoExibeMsg(O::opmExibirMsgOperador, msgOperador, manter);
            break;
          case 2:
            msgCliente = mensagem;
            tef.DoExibeMsg(O::opmExibirMsgCliente, msgCliente, manter);
            break;
          case 3:
            msgOperador = msgCliente = mensagem;
            tef.DoExibeMsg(O::opmExibirMsgOperador, msgOperador, manter);
            tef.DoExibeMsg(O::opmExibirMsgCliente, msgCliente, manter);
            if (perguntarNaMensagem) interromperEDesfazer();
            break;
          case 4: titulo = buffer; break;
          case 11:
            msgOperador.clear();
            tef.DoExibeMsg(O::opmRemoverMsgOperador, "");
            break;
          case 12:
            msgCliente.clear();
            tef.DoExibeMsg(O::opmRemoverMsgCliente, "");
            break;
          case 13:
            tef.DoExibeMsg(O::opmRemoverMsgOperador, "");
            tef.DoExibeMsg(O::opmRemoverMsgCliente, "");
            break;
          case 14: titulo.clear(); break;
          case 20: {
            const std::string pergunta = buffer.empty() ? "CONFIRMA ?" : buffer;
            resposta = tef.DoExibeMsg(O::opmYesNo, pergunta) == kMrYes ? "0" : "1";
            if (tipoCampo == 5013 && resposta == "1") interromper = false;
            break;
          }
          case 21: {
            rtl::TStringList opcoes;
            opcoes.Delimiter = U';';
            opcoes.StrictDelimiter = true;
            opcoes.SetDelimitedText(buffer);
            int32_t item = -1;
            tef.BloquearMouseTeclado(false);
            OnExibeMenu(titulo, opcoes, item, voltarMenu);
            tef.BloquearMouseTeclado(true);
            if (!voltarMenu) {
              if (item < 0 || item >= opcoes.Count()) {
                digitado = false;
              } else {
                const std::string& opcao = opcoes[item];
                const size_t p = opcao.find(':');
                resposta = p == std::string::npos ? "" : opcao.substr(0, p);
              }
            }
            break;
          }
          case 22: tef.DoExibeMsg(O::opmOK, buffer.empty() ? "PRESSIONE <ENTER>" : buffer); break;
          case 23:
            interromper = false;
            AguardarResposta("23", interromper);
            if (interromper) continua = -1;
            break;
          case 30:
            capturar(Campo::tcString);
            RespSiTef().GravaInformacao(tipoCampo, resposta);
            break;
          case 31: capturar(Campo::tcCMC7); break;
          case 34: {
            // An amount goes back as "12,50"; one the operator never types as a number cancels
            // the capture, never goes as 0.
            const std::optional<double> valor = NumeroDigitado(resposta, [&] {
              capturar(Campo::tcDouble);
              return digitado && !voltarMenu;
            });
            if (valor) resposta = foundation::FormatarNumeroBrasil(*valor);
            else if (!voltarMenu) digitado = false;
            break;
          }
          case 35: capturar(Campo::tcBarCode); break;
          case 41: capturar(Campo::tcStringMask); break;
          case 50: tef.DoExibeQRCode(mensagem); break;
          case 51: tef.DoExibeQRCode(""); break;
          case 52: interromperEDesfazer(); break;
          default: break;
        }
      }

      if (voltarMenu) continua = 1;
      else if (!digitado || interromper) continua = -1;
      if ((voltarMenu && sts == 10000) || !digitado) {
        tef.DoExibeMsg(O::opmRemoverMsgOperador, "");
        tef.DoExibeMsg(O::opmRemoverMsgCliente, "");
      }
      if (sts != 10000) break;
    }
  } catch (...) {
    tef.BloquearMouseTeclado(false);
    MarcarAguardandoResposta(false);
    throw;
  }

  std::error_code erro;
  if (!fArqBackUp.empty() && fs::exists(fArqBackUp, erro)) fs::remove(fArqBackUp, erro);
  // The reply's fields are mapped only below: the document being undone is the request's.
  if (desfazer) FinalizarTransacao(false, Req().DocumentoVinculado());
  tef.BloquearMouseTeclado(false);
  if (LogDebug) GravaLog(MascararDadosDoCartao(Resp().Conteudo().Conteudo().Text()));
  try {
    Resp().ConteudoToProperty();
  } catch (const foundation::EOrvoInformacaoInvalida& e) {
    // The library keeps the transaction until it is confirmed or undone: one whose reply does
    // not read is undone, and the operation fails with the field.
    const std::string mensagem = "Resposta do CliSiTef ilegível: " + std::string(e.what());
    GravaLog(mensagem);
    fUltimoSTS = sts;
    MarcarAguardandoResposta(false);
    if (!desfazer && sts == 0) FinalizarTransacao(false, Req().DocumentoVinculado());
    throw EOrvoTEFDRespostaIlegivel(mensagem);
  }
  fUltimoSTS = sts;
  MarcarAguardandoResposta(false);
  return sts;
}

void TOrvoTEFDCliSiTef::ExibirErroSiTef(int32_t Sts) {
  const std::string texto = TOrvoTEFCliSiTefAPI::TraduzirErroTransacao(Sts);
  if (ExibirErroRetorno && !texto.empty()) Owner().DoExibeMsg(O::opmOK, texto);
}

int32_t TOrvoTEFDCliSiTef::ExecutarFuncao(int32_t Funcao, const std::string& Header, const std::string& Restricoes,
                                          const std::string& Documento, double Valor) {
  int32_t sts = IniciarTransacaoSiTef(Funcao, Header, Restricoes, Documento, Valor);
  if (sts == 10000) sts = ConduzirDialogoSiTef();
  if (sts != 0) ExibirErroSiTef(sts);
  return sts;
}

// ---- Operations -------------------------------------------------------------------------------------

void TOrvoTEFDCliSiTef::ATV() {
  if (ExecutarFuncao(OperacaoATV, "ATV", "", fDocumentoFiscal, 0) == 0) ProcessarResposta();
}

bool TOrvoTEFDCliSiTef::ADM() {
  if (ExecutarFuncao(OperacaoADM, "ADM", Restricoes, fDocumentoFiscal, 0) != 0) return false;
  ProcessarResposta();
  return true;
}

bool TOrvoTEFDCliSiTef::CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                            int32_t) {
  if (Valor != 0) ConferirValorContraSaldo(Valor);
  const std::string documento = DocumentoVinculado.empty() ? fDocumentoFiscal : DocumentoVinculado;
  if (ExecutarFuncao(OperacaoCRT, "CRT", Restricoes.empty() ? "[10]" : Restricoes, documento, Valor) != 0)
    return false;
  return ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
}

bool TOrvoTEFDCliSiTef::CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                            const std::string& CMC7, char TipoPessoa, const std::string& DocumentoPessoa,
                            rtl::TDateTime DataCheque, const std::string& Banco, const std::string& Agencia,
                            const std::string& AgenciaDC, const std::string& Conta, const std::string& ContaDC,
                            const std::string& Cheque, const std::string& ChequeDC, const std::string& Compensacao) {
  if (!DocumentoVinculado.empty() && Valor != 0) ConferirValorContraSaldo(Valor);
  // One code each way for the person type: "1" a company, "0" a natural person.
  fRespostas.SetValues("501", TipoPessoa == 'J' ? "1" : "0");
  if (!DocumentoPessoa.empty()) fRespostas.SetValues("502", SoDigitos(DocumentoPessoa));
  if (DataCheque != 0) fRespostas.SetValues("506", rtl::FormatDateTime("ddmmyyyy", DataCheque));
  fRespostas.SetValues("517", RespostaChequeSiTef(CMC7, Compensacao, Banco, Agencia, AgenciaDC, Conta, ContaDC,
                                                  Cheque, ChequeDC));
  const std::string documento = DocumentoVinculado.empty() ? fDocumentoFiscal : DocumentoVinculado;
  if (ExecutarFuncao(OperacaoCHQ, "CHQ", Restricoes.empty() ? "[15;25]" : Restricoes, documento, Valor) != 0)
    return false;
  return ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
}

bool TOrvoTEFDCliSiTef::CNC(const std::string&, const std::string& NSU, rtl::TDateTime DataHoraTransacao, double Valor,
                            const std::string&) {
  fRespostas.SetValues("146", FormatarValorTEF(Valor));
  fRespostas.SetValues("147", FormatarValorTEF(Valor));
  fRespostas.SetValues("515", rtl::FormatDateTime("ddmmyyyy", DataHoraTransacao));
  fRespostas.SetValues("516", NSU);
  if (ExecutarFuncao(OperacaoCNC, "CNC", Restricoes.empty() ? "[10]" : Restricoes, fDocumentoFiscal, Valor) != 0)
    return false;
  ProcessarResposta();
  return true;
}

bool TOrvoTEFDCliSiTef::PRE(double Valor, const std::string&, int32_t) {
  if (ExecutarFuncao(OperacaoPRE, "PRE", Restricoes, fDocumentoFiscal, Valor) != 0) return false;
  ProcessarResposta();
  return true;
}

bool TOrvoTEFDCliSiTef::CDP(const std::string& EntidadeCliente, std::string& Resposta) {
  const int32_t tipo = EntidadeCliente == "F" ? 1 : EntidadeCliente == "J" ? 2 : 3;
  Resposta = fAPI.ObtemDadoPinPadDiretoEx(tipo, PinPadChaveAcesso, PinPadIdentificador);
  return !Resposta.empty();
}

void TOrvoTEFDCliSiTef::CNF(const std::string&, const std::string&, const std::string& Finalizacao,
                            const std::string& DocumentoVinculado) {
  FinalizarTransacao(true, DocumentoVinculado, Finalizacao);
}

void TOrvoTEFDCliSiTef::NCN(const std::string&, const std::string&, const std::string& Finalizacao, double,
                            const std::string& DocumentoVinculado) {
  FinalizarTransacao(false, DocumentoVinculado, Finalizacao);
}

void TOrvoTEFDCliSiTef::ExibirMensagemPinPad(const std::string& MsgPinPad) {
  const int32_t sts = DefineMensagemPermanentePinPad(MsgPinPad);
  const std::string texto = TOrvoTEFCliSiTefAPI::TraduzirErroTransacao(sts);
  if (sts != 0 && !texto.empty()) throw EOrvoTEFDErro(texto);
}

// ---- Settling -----------------------------------------------------------------------------------------

void TOrvoTEFDCliSiTef::FinalizarTransacao(bool Confirma, const std::string& DocumentoVinculado,
                                           const std::string& ParamAdic) {
  fRespostas.Clear();
  fIniciouRequisicao = false;
  if (fReimpressao) return;
  if (fDocumentosProcessados.find(DocumentoVinculado + "|") != std::string::npos) return;
  fDocumentosProcessados += DocumentoVinculado + "|";

  rtl::TDateTime quando;
  if (fDataHoraFiscal == 0) {
    const rtl::TDateTime comprovante = Resp().DataHoraTransacaoComprovante;
    const rtl::TDateTime agora = Owner().Troca.Agora();
    quando = comprovante > rtl::IncDay(rtl::DateOf(agora), -3) ? comprovante : agora;
  } else {
    quando = fDataHoraFiscal;
    fDataHoraFiscal = 0;
  }
  const std::string data = rtl::FormatDateTime("yyyymmdd", quando), hora = rtl::FormatDateTime("hhnnss", quando);
  const bool confirmar = Confirma || fCancelamento;
  GravaLog(std::string("*** FinalizaTransacaoSiTefInterativo. Confirma: ") + (confirmar ? "SIM" : "NAO") +
           " Documento: " + DocumentoVinculado + " Data: " + data + " Hora: " + hora);
  fAPI.FinalizaFuncaoSiTefInterativo(confirmar ? 1 : 0, DocumentoVinculado, data, hora, ParamAdic);

  if (Confirma) return;
  if (fCancelamento) {
    Owner().DoExibeMsg(O::opmOK, "Transação T.E.F. realizada com sucesso.\r\nPara reimpressão, favor solicitar o "
                                 "último cupom.\r\n" +
                                     Resp().NSU + "\r\nNo caso da Cielo, utilize apenas os 6 últimos dígitos");
    return;
  }
  char estado;
  try {
    estado = Owner().EstadoECF();
  } catch (const std::exception&) {
    estado = 'O';
  }
  Owner().DoExibeMsg(O::opmOK, estado == 'O' ? "Transação T.E.F. não efetuada."
                                             : "Transação T.E.F. não efetuada.\r\nFavor reter o Cupom");
}

bool TOrvoTEFDCliSiTef::ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor) {
  return RegistrarPagamentoPendente(IndiceFPG_ECF, Valor, kPerguntaErroImpressao);
}

// ---- Pass-through ---------------------------------------------------------------------------------------

int32_t TOrvoTEFDCliSiTef::DefineMensagemPermanentePinPad(const std::string& Mensagem) {
  return fAPI.DefineMensagemPermanentePinPad(Mensagem);
}

int32_t TOrvoTEFDCliSiTef::ObtemQuantidadeTransacoesPendentes(rtl::TDateTime Data, const std::string& CupomFiscal) {
  return fAPI.ObtemQuantidadeTransacoesPendentes(Data, CupomFiscal);
}

std::string TOrvoTEFDCliSiTef::ObtemDadoPinPadDiretoEx(int32_t TipoDocumento, const std::string& ChaveAcesso,
                                                       const std::string& Identificador) {
  return fAPI.ObtemDadoPinPadDiretoEx(TipoDocumento, ChaveAcesso, Identificador);
}

int32_t TOrvoTEFDCliSiTef::EnviaRecebeSiTefDireto(int16_t RedeDestino, int16_t FuncaoSiTef, int16_t OffsetCartao,
                                                  const std::string& DadosTx, std::string& DadosRx,
                                                  int16_t& CodigoResposta, int16_t TempoEsperaRx,
                                                  const std::string& CupomFiscal, bool Confirmar,
                                                  const std::string& Operador) {
  GravaLog("EnviaRecebeSiTefDireto -> Rede:" + std::to_string(RedeDestino) + ", Funcao:" + std::to_string(FuncaoSiTef) +
               ", OffSetCartao:" + std::to_string(OffsetCartao) + ", DadosTX:" + MascararBufferSiTef(DadosTx) +
               ", TimeOut" + std::to_string(TempoEsperaRx) + " Cupom:" + CupomFiscal + ", " +
               (Confirmar ? "Confirmar" : "NAO Confirmar"),
           true);
  return fAPI.EnviaRecebeSiTefDireto(RedeDestino, FuncaoSiTef, OffsetCartao, DadosTx, DadosRx, CodigoResposta,
                                     TempoEsperaRx, CupomFiscal, Confirmar, Operador);
}

int32_t TOrvoTEFDCliSiTef::ValidaCampoCodigoEmBarras(const std::string& Dados, int16_t& Tipo) {
  GravaLog("ValidaCampoCodigoEmBarras -> Dados:" + Dados, true);
  return fAPI.ValidaCampoCodigoEmBarras(Dados, Tipo);
}

bool TOrvoTEFDCliSiTef::VerificaPresencaPinPad() {
  GravaLog("VerificaPresencaPinpad", true);
  return fAPI.VerificaPresencaPinPad();
}

}  // namespace orvo::tef
