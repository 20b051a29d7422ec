#include "tef/clisitef_api.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::tef {

namespace {

// The library's entry points in binding order, with whether the library must have them.
struct EntradaDaBiblioteca {
  const char* nome;
  bool obrigatoria;
};
constexpr EntradaDaBiblioteca kEntradas[] = {
    {"ConfiguraIntSiTefInterativoEx", true},
    {"IniciaFuncaoSiTefInterativo", true},
    {"ContinuaFuncaoSiTefInterativo", true},
    {"FinalizaFuncaoSiTefInterativo", true},
    {"EscreveMensagemPermanentePinPad", true},
    {"EscreveMensagemPinPad", true},
    {"ObtemQuantidadeTransacoesPendentes", true},
    {"ValidaCampoCodigoEmBarras", true},
    {"EnviaRecebeSiTefDireto", true},
    {"VerificaPresencaPinPad", true},
    {"ObtemVersao", true},
    {"KeepAlivePinPad", false},
    {"ObtemDadoPinPadDiretoEx", false},
    {"LeDigitoPinPad", false},
    {"LeSimNaoPinPad", false},
    {"ObtemInformacoesPinPad", false},
};

// The library's calls: plain C, zero-terminated Windows-1252 texts, exact integer widths.
using FnConfigura = int32_t (*)(const char*, const char*, const char*, int16_t, const char*);
using FnInicia = int32_t (*)(int32_t, const char*, const char*, const char*, const char*, const char*, const char*);
using FnContinua = int32_t (*)(int32_t*, int32_t*, int16_t*, int16_t*, char*, int32_t, int32_t);
using FnFinaliza = void (*)(int16_t, const char*, const char*, const char*, const char*);
using FnTexto = int32_t (*)(const char*);
using FnPendentes = int32_t (*)(const char*, const char*);
using FnValidaBarras = int32_t (*)(const char*, int16_t*);
using FnDireto = int32_t (*)(int16_t, int16_t, int16_t, const char*, int16_t, char*, int16_t, int16_t*, int16_t,
                             const char*, const char*, const char*, const char*, int16_t);
using FnSemArgumentos = int32_t (*)();
using FnVersao = int32_t (*)(char*, char*);
using FnDadoPinPad = int32_t (*)(const char*, const char*, const char*, char*);
using FnDigito = int32_t (*)(const char*, char*);
using FnInfoPinPad = int32_t (*)(char*);

// Room past every buffer the library is told of: a library that writes its whole size without
// the closing zero still leaves the text terminated.
constexpr size_t kMargem = 16;

std::string Ansi(const std::string& texto) { return rtl::Utf8ToCp1252(texto); }

// The text a buffer holds: up to its first zero byte within `tamanho`, from Windows-1252.
std::string TextoDoBuffer(const std::vector<char>& buffer, size_t tamanho) {
  const size_t limite = std::min(tamanho, buffer.size());
  const char* inicio = buffer.data();
  const size_t n = static_cast<size_t>(std::find(inicio, inicio + limite, '\0') - inicio);
  return rtl::Cp1252ToUtf8(std::string_view(inicio, n));
}

std::vector<char> Buffer(size_t tamanho, const std::string& conteudo = {}) {
  std::vector<char> b(tamanho + kMargem, '\0');
  std::memcpy(b.data(), conteudo.data(), std::min(conteudo.size(), tamanho));
  return b;
}

// Field types whose answer is a card secret: the expiry date and the security code.
bool CampoSecreto(int32_t ATipoCampo) { return ATipoCampo == 513 || ATipoCampo == 514; }

}  // namespace

std::string MascararBufferSiTef(std::string_view ATexto, int32_t ATipoCampo) {
  if (CampoSecreto(ATipoCampo)) return std::string(ATexto.size(), '*');
  return MascararPANsNoTexto(ATexto);
}

// ---- Loading ------------------------------------------------------------------------------------

TOrvoTEFCliSiTefAPI::TOrvoTEFCliSiTefAPI() = default;

TOrvoTEFCliSiTefAPI::~TOrvoTEFCliSiTefAPI() {
  // A load that stopped at a missing entry point still holds the library for those it bound: the
  // bindings give it back either way.
  if (fInicializada) UnLoadDLLFunctions();
}

std::string TOrvoTEFCliSiTefAPI::NomeDaBiblioteca() const {
  if (fPathDLL.empty()) return kNomeBibliotecaCliSiTef;
  return foundation::PastaComBarra(fPathDLL) + kNomeBibliotecaCliSiTef;
}

void TOrvoTEFCliSiTefAPI::SetInicializada(bool AValor) {
  if (AValor == fInicializada) return;
  if (AValor) LoadDLLFunctions();
  else UnLoadDLLFunctions();
}

void TOrvoTEFCliSiTefAPI::GravarLog(const std::string& ALinha) const {
  if (!OnGravarLog) return;
  bool tratado = false;
  OnGravarLog(ALinha, tratado);
}

void TOrvoTEFCliSiTefAPI::LoadDLLFunctions() {
  if (fInicializada) return;
  const std::string biblioteca = NomeDaBiblioteca();
  GravarLog("TOrvoTEFCliSiTefAPI.LoadDLLFunctions - " + biblioteca);
  for (size_t i = 0; i < kPontos; ++i) {
    if (fVinculos.Vinculado(i)) continue;
    const EntradaDaBiblioteca& e = kEntradas[i];
    GravarLog(std::string("   ") + e.nome);
    if (fVinculos.Vincular(i, biblioteca, e.nome)) continue;
    if (e.obrigatoria) {
      const std::string msg =
          std::string("Erro ao carregar método: ") + e.nome + " da biblioteca: " + biblioteca;
      GravarLog("EOrvoTEFCliSiTef: " + msg);
      throw EOrvoTEFCliSiTef(msg);
    }
    GravarLog(std::string("     Método não obrigatório: ") + e.nome + " não encontrado na biblioteca: " + biblioteca);
  }
  fInicializada = true;
}

void TOrvoTEFCliSiTefAPI::UnLoadDLLFunctions() {
  if (!fInicializada) return;
  GravarLog("TOrvoTEFCliSiTefAPI.UnLoadDLLFunctions");
  fVinculos.Liberar();
  fInicializada = false;
}

// ---- Status texts -------------------------------------------------------------------------------

std::string TOrvoTEFCliSiTefAPI::TraduzirErroInicializacao(int32_t Sts) {
  switch (Sts) {
    case 1: return "Endereço IP inválido ou não resolvido";
    case 2: return "Código da loja inválido";
    case 3: return "Código de terminal inválido";
    case 6: return "Erro na inicialização do TCP/IP";
    case 7: return "Falta de memória";
    case 8: return "Não encontrou a CliSiTef ou ela está com problemas na inicialização";
    case 10: return "Erro de acesso na pasta CliSiTef";
    case 11: return "Dados inválidos passados pela automação.";
    case 12: return "Modo seguro não ativo";
    case 13: return "Caminho da Biblioteca é inválido";
    default: return "";
  }
}

std::string TOrvoTEFCliSiTefAPI::TraduzirErroTransacao(int32_t Sts) {
  switch (Sts) {
    case 0: return "";
    case -1: return "Módulo não inicializado";
    case -2: return "Operação cancelada pelo operador";
    case -3: return "Fornecido um código de função inválido";
    case -4: return "Falta de memória para rodar a função";
    case -5: return "Sem comunicação com o SiTef";
    case -6: return "Operação cancelada pelo usuário no PinPad";
    case -8: return "A CliSiTef não possui a implementação da função necessária, provavelmente está desatualizada";
    case -9: return "A automação chamou a rotina ContinuaFuncaoSiTefInterativo sem antes iniciar uma função iterativa";
    case -10: return "Algum parâmetro obrigatório não foi passado pela automação comercial";
    case -12:
      return "Erro na execução da rotina iterativa. Provavelmente o processo iterativo anterior não foi executado "
             "até o final";
    case -13: return "Documento fiscal não encontrado nos registros da CliSiTef.";
    case -15: return "Operação cancelada pela automação comercial";
    case -20: return "Parâmetro inválido passado para a função";
    case -21:
      return "Utilizada uma palavra proibida, por exemplo SENHA, para coletar dados em aberto no pinpad.";
    case -25: return "Erro no Correspondente Bancário: Deve realizar sangria.";
    case -30: return "Erro de acesso a arquivo";
    case -40: return "Transação negada pelo SiTef";
    case -41: return "Dados inválidos";
    case -43: return "Problema na execução de alguma das rotinas no pinpad";
    case -50: return "Transação não segura";
    case -100: return "Result interno do módulo";
    default: break;
  }
  if (Sts < 0) return "Erros detectados internamente pela rotina (" + std::to_string(Sts) + ")";
  return "Negada pelo autorizador (" + std::to_string(Sts) + ")";
}

// ---- Calls --------------------------------------------------------------------------------------

int32_t TOrvoTEFCliSiTefAPI::ConfiguraIntSiTefInterativo(const std::string& pEnderecoIP,
                                                         const std::string& pCodigoLoja,
                                                         const std::string& pNumeroTerminal,
                                                         int16_t ConfiguraResultado,
                                                         const std::string& pParametrosAdicionais) {
  auto f = Funcao<FnConfigura>(pConfigura);
  GravarLog("- ConfiguraIntSiTefInterativoEx - EnderecoIP:" + pEnderecoIP + ", CodigoLoja:" + pCodigoLoja +
            ", NumeroTerminal:" + pNumeroTerminal + ", ConfiguraResultado:" + std::to_string(ConfiguraResultado) +
            ", ParametrosAdicionais: " + pParametrosAdicionais);
  const int32_t sts = f(Ansi(pEnderecoIP).c_str(), Ansi(pCodigoLoja).c_str(), Ansi(pNumeroTerminal).c_str(),
                        ConfiguraResultado, Ansi(pParametrosAdicionais).c_str());
  GravarLog("  Ret: " + std::to_string(sts));
  return sts;
}

int32_t TOrvoTEFCliSiTefAPI::IniciaFuncaoSiTefInterativo(int32_t Modalidade, const std::string& pValor,
                                                         const std::string& pNumeroCuponFiscal,
                                                         const std::string& pDataFiscal, const std::string& pHorario,
                                                         const std::string& pOperador,
                                                         const std::string& pParamAdic) {
  auto f = Funcao<FnInicia>(pInicia);
  GravarLog("- IniciaFuncaoSiTefInterativo - Modalidade:" + std::to_string(Modalidade) + ", Valor:" + pValor +
            ", NumeroCuponFiscal:" + pNumeroCuponFiscal + ", DataFiscal:" + pDataFiscal + ", Horario: " + pHorario +
            ", Operador: " + pOperador + ", ParamAdic: " + pParamAdic);
  fUltimoTipoCampo = 0;
  const int32_t sts = f(Modalidade, Ansi(pValor).c_str(), Ansi(pNumeroCuponFiscal).c_str(), Ansi(pDataFiscal).c_str(),
                        Ansi(pHorario).c_str(), Ansi(pOperador).c_str(), Ansi(pParamAdic).c_str());
  GravarLog("  Ret: " + std::to_string(sts));
  return sts;
}

int32_t TOrvoTEFCliSiTefAPI::ContinuaFuncaoSiTefInterativo(int32_t& ProximoComando, int32_t& TipoCampo,
                                                           int16_t& TamanhoMinimo, int16_t& TamanhoMaximo,
                                                           std::string& pBuffer, int32_t TamMaxBuffer,
                                                           int32_t ContinuaNavegacao) {
  auto f = Funcao<FnContinua>(pContinua);
  const int32_t tamanho = std::clamp<int32_t>(TamMaxBuffer, 1, kTamanhoBufferSiTef);
  GravarLog("- ContinuaFuncaoSiTefInterativo - Buffer: [" + MascararBufferSiTef(pBuffer, fUltimoTipoCampo) + "]" +
            ", TamMaxBuffer: " + std::to_string(tamanho) + ", ContinuaNavegacao: " + std::to_string(ContinuaNavegacao));
  // The answer goes terminated: one byte of the size is the closing zero.
  std::vector<char> buffer = Buffer(static_cast<size_t>(tamanho), Ansi(pBuffer).substr(0, static_cast<size_t>(tamanho - 1)));
  const int32_t sts = f(&ProximoComando, &TipoCampo, &TamanhoMinimo, &TamanhoMaximo, buffer.data(), tamanho,
                        ContinuaNavegacao);
  pBuffer = TextoDoBuffer(buffer, static_cast<size_t>(tamanho));
  fUltimoTipoCampo = TipoCampo;
  GravarLog("  Ret: " + std::to_string(sts) + ", ProximoComando: " + std::to_string(ProximoComando) +
            ", TipoCampo: " + std::to_string(TipoCampo) + ", TamanhoMinimo: " + std::to_string(TamanhoMinimo) +
            ", TamanhoMaximo: " + std::to_string(TamanhoMaximo) + ", Buffer: [" + MascararBufferSiTef(pBuffer) + "]");
  return sts;
}

void TOrvoTEFCliSiTefAPI::FinalizaFuncaoSiTefInterativo(int16_t pConfirma, const std::string& pCupomFiscal,
                                                        const std::string& pDataFiscal,
                                                        const std::string& pHoraFiscal,
                                                        const std::string& pParamAdic) {
  auto f = Funcao<FnFinaliza>(pFinaliza);
  GravarLog("- FinalizaFuncaoSiTefInterativo - Confirma:" + std::to_string(pConfirma) + ", CupomFiscal:" +
            pCupomFiscal + ", DataFiscal:" + pDataFiscal + ", HoraFiscal: " + pHoraFiscal + ", ParamAdic: " +
            pParamAdic);
  f(pConfirma, Ansi(pCupomFiscal).c_str(), Ansi(pDataFiscal).c_str(), Ansi(pHoraFiscal).c_str(),
    Ansi(pParamAdic).c_str());
}

int32_t TOrvoTEFCliSiTefAPI::ChamarComMensagem(size_t APonto, const char* ANome, const std::string& AMensagem) {
  auto f = Funcao<FnTexto>(static_cast<Ponto>(APonto));
  if (!f) return -1;
  GravarLog(std::string("- ") + ANome + "( " + AMensagem + " )");
  const int32_t sts = f(Ansi(AMensagem).c_str());
  GravarLog("  Ret: " + std::to_string(sts));
  return sts;
}

int32_t TOrvoTEFCliSiTefAPI::EscreveMensagemPinPad(const std::string& Mensagem) {
  return ChamarComMensagem(pMsg, "EscreveMensagemPinPad", Mensagem);
}

int32_t TOrvoTEFCliSiTefAPI::DefineMensagemPermanentePinPad(const std::string& Mensagem) {
  return ChamarComMensagem(pMsgPermanente, "EscreveMensagemPermanentePinPad", Mensagem);
}

int32_t TOrvoTEFCliSiTefAPI::ObtemQuantidadeTransacoesPendentes(rtl::TDateTime Data,
                                                                const std::string& CupomFiscal) {
  auto f = Funcao<FnPendentes>(pPendentes);
  if (!f) return -1;
  const std::string data = rtl::FormatDateTime("yyyymmdd", Data);
  GravarLog("- ObtemQuantidadeTransacoesPendentes( " + data + ", " + CupomFiscal + " )");
  const int32_t n = f(data.c_str(), Ansi(CupomFiscal).c_str());
  GravarLog("  Ret: " + std::to_string(n));
  return n;
}

int32_t TOrvoTEFCliSiTefAPI::ObtemVersao(std::string& VersaoCliSiTef, std::string& VersaoCliSiTefI) {
  VersaoCliSiTef.clear();
  VersaoCliSiTefI.clear();
  auto f = Funcao<FnVersao>(pVersao);
  if (!f) return -1;
  GravarLog("- ObtemVersao");
  std::vector<char> v1 = Buffer(64), v2 = Buffer(64);
  const int32_t sts = f(v1.data(), v2.data());
  const std::string t1 = TextoDoBuffer(v1, 64), t2 = TextoDoBuffer(v2, 64);
  GravarLog("  Ret: " + std::to_string(sts) + ", VersaoCliSiTef:" + t1 + ", VersaoCliSiTefI:" + t2);
  if (sts == 0) {
    VersaoCliSiTef = rtl::TrimRight(t1);
    VersaoCliSiTefI = rtl::TrimRight(t2);
  }
  return sts;
}

int32_t TOrvoTEFCliSiTefAPI::EnviaRecebeSiTefDireto(int16_t RedeDestino, int16_t FuncaoSiTef, int16_t OffsetCartao,
                                                    const std::string& DadosTx, std::string& DadosRx,
                                                    int16_t& CodigoResposta, int16_t TempoEsperaRx,
                                                    const std::string& CupomFiscal, bool Confirmar,
                                                    const std::string& Operador) {
  DadosRx.clear();
  auto f = Funcao<FnDireto>(pDireto);
  if (!f) return -1;
  const std::string tx = Ansi(DadosTx);
  // The length travels in 16 bits: data that does not fit is refused before the call.
  if (tx.size() + 1 > 32767) return -20;
  const rtl::TDateTime agora = rtl::Now();
  const std::string data = rtl::FormatDateTime("yyyymmdd", agora), hora = rtl::FormatDateTime("hhnnss", agora);
  std::vector<char> rx = Buffer(kTamanhoBufferSiTef);
  const int32_t n = f(RedeDestino, FuncaoSiTef, OffsetCartao, tx.c_str(), static_cast<int16_t>(tx.size() + 1),
                      rx.data(), static_cast<int16_t>(kTamanhoBufferSiTef), &CodigoResposta, TempoEsperaRx,
                      Ansi(CupomFiscal).c_str(), data.c_str(), hora.c_str(), Ansi(Operador).c_str(),
                      static_cast<int16_t>(Confirmar ? 1 : 0));
  // The count the library answers is never trusted beyond the buffer it was given.
  if (n > 0) {
    const size_t bytes = std::min<size_t>(static_cast<size_t>(n), kTamanhoBufferSiTef);
    DadosRx = rtl::TrimRight(rtl::Cp1252ToUtf8(std::string_view(rx.data(), bytes)));
  }
  return n;
}

int32_t TOrvoTEFCliSiTefAPI::ValidaCampoCodigoEmBarras(const std::string& Dados, int16_t& Tipo) {
  auto f = Funcao<FnValidaBarras>(pValidaBarras);
  if (!f) return -1;
  return f(Ansi(Dados).c_str(), &Tipo);
}

bool TOrvoTEFCliSiTefAPI::VerificaPresencaPinPad() {
  LoadDLLFunctions();
  const bool keepAlive = fVinculos.Vinculado(pKeepAlive);
  const char* nome = keepAlive ? "KeepAlivePinPad" : "VerificaPresencaPinPad";
  auto f = reinterpret_cast<FnSemArgumentos>(fVinculos.Ponto(keepAlive ? pKeepAlive : pPresenca));
  if (!f) return false;
  GravarLog(std::string("- ") + nome);
  const int32_t r = f();
  GravarLog("  Ret: " + std::to_string(r));
  return r == 1;
}

std::string TOrvoTEFCliSiTefAPI::FormatoDeEntradaPinPad(int32_t TipoDocumento) {
  switch (TipoDocumento) {
    case 1: return "011111DIGITE O CPF                    CONFIRME O CPF  |xxx.xxx.xxx-xx  ";
    case 2:
      return "020808CNPJ Entre os 8 digitos iniciais Confirma os 8 ?|xx.xxx.xxx/     "
             "0606CNPJ Entre os 6 digitos finais  Confirma os 6 ? |xxxx-xx         ";
    case 3: return "011111NUMERO CELULAR                  CONFIRME NUMERO |(xx) xxxxx-xxxx  ";
    default: return "";
  }
}

std::string TOrvoTEFCliSiTefAPI::ObtemDadoPinPadDiretoEx(int32_t TipoDocumento, const std::string& ChaveAcesso,
                                                         const std::string& Identificador) {
  auto f = Funcao<FnDadoPinPad>(pDadoPinPad);
  if (!f) return "";
  const std::string formato = FormatoDeEntradaPinPad(TipoDocumento);
  if (formato.empty()) return "";
  std::vector<char> saida = Buffer(23);
  const int32_t sts = f(Ansi(ChaveAcesso).c_str(), Ansi(Identificador).c_str(), formato.c_str(), saida.data());
  if (sts != 0) return "";
  const std::string lido = rtl::TrimRight(TextoDoBuffer(saida, 23));
  std::string peca = rtl::Utf8Copy(lido, 5, TipoDocumento == 2 ? 19 : 14);
  if (TipoDocumento == 2) peca = rtl::Utf8Copy(peca, 1, 8) + rtl::Utf8Copy(peca, 11, 1000);
  return peca;
}

std::string TOrvoTEFCliSiTefAPI::LeDigitoPinPad(const std::string& MensagemDisplay) {
  auto f = Funcao<FnDigito>(pDigito);
  if (!f) return "";
  GravarLog("- LeDigitoPinPad(" + MensagemDisplay + ")");
  std::vector<char> saida = Buffer(6);
  const int32_t sts = f(Ansi(MensagemDisplay).c_str(), saida.data());
  const std::string digitado = TextoDoBuffer(saida, 6);
  GravarLog("  Ret: " + std::to_string(sts) + ", NumeroDigitado: " + std::string(digitado.size(), '*'));
  return sts == 0 ? rtl::TrimRight(digitado) : "";
}

int32_t TOrvoTEFCliSiTefAPI::LeSimNaoPinPad(const std::string& MensagemDisplay) {
  auto f = Funcao<FnTexto>(pSimNao);
  if (!f) return -1;
  GravarLog("- LeSimNaoPinPad(" + MensagemDisplay + ")");
  const int32_t r = f(Ansi(MensagemDisplay).c_str());
  GravarLog("  Ret: " + std::to_string(r));
  return r;
}

int32_t TOrvoTEFCliSiTefAPI::ObtemInformacoesPinPad(std::string& InfoPinPad) {
  InfoPinPad.clear();
  auto f = Funcao<FnInfoPinPad>(pInfoPinPad);
  if (!f) return -1;
  GravarLog("- ObtemInformacoesPinPad");
  std::vector<char> saida = Buffer(1025);
  const int32_t sts = f(saida.data());
  const std::string info = TextoDoBuffer(saida, 1025);
  GravarLog("  Ret: " + std::to_string(sts) + ", InfoPinPad: " + info);
  if (sts == 0) InfoPinPad = rtl::TrimRight(info);
  return sts;
}

// ---- Reply mapping ------------------------------------------------------------------------------

namespace {

// A two-digit part of the payment kind (field 100): blank is absent (0); any other text that is
// not its digits fails naming the field.
int32_t NumeroDoTrechoSiTef(const foundation::TOrvoInformacao& info, std::string_view texto) {
  const std::string t = rtl::Trim(texto);
  if (t.empty()) return 0;
  if (!std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw foundation::EOrvoInformacaoInvalida(info.Nome, rtl::Trim(info.AsString()));
  return std::stoi(t);  // two digits at most
}


}  // namespace

void ConteudoParaPropriedadesSiTef(TOrvoTEFResp& Resp) {
  Resp.ValorTotal = 0;
  Resp.ImagemComprovante1aVia.Clear();
  Resp.ImagemComprovante2aVia.Clear();
  Resp.Debito = Resp.Credito = Resp.Voucher = Resp.Digitado = false;

  TOrvoTEFArquivo& conteudo = Resp.Conteudo();
  for (int i = 0; i < conteudo.Count(); ++i) {
    TOrvoTEFLinha& linha = conteudo.Linha(i);
    const foundation::TOrvoInformacao& info = linha.Informacao();
    const std::string texto = foundation::DesescaparBytes(info.AsString());
    switch (linha.Identificacao()) {
      case 29: Resp.Digitado = texto == "True"; break;
      case 100: {
        Resp.ModalidadePagto = texto;
        Resp.Finalizacao = texto;
        switch (NumeroDoTrechoSiTef(info, rtl::Utf8Copy(texto, 1, 2))) {
          case 1: Resp.Debito = true; break;
          case 2: Resp.Credito = true; break;
          case 3: Resp.Voucher = true; break;
          default: break;
        }
        const int32_t forma = NumeroDoTrechoSiTef(info, rtl::Utf8Copy(texto, 3, 2));
        if (forma == 2) Resp.ParceladoPor = TOrvoTEFRespParceladoPor::parcLoja;
        else if (forma == 3) Resp.ParceladoPor = TOrvoTEFRespParceladoPor::parcADM;
        using Op = TOrvoTEFRespTipoOperacao;
        Resp.TipoOperacao = forma == 0 ? Op::opAvista : forma == 1 ? Op::opPreDatado
                            : (forma == 2 || forma == 3) ? Op::opParcelado : Op::opOutras;
        break;
      }
      case 101: Resp.ModalidadePagtoExtenso = texto; break;
      case 102: Resp.ModalidadePagtoDescrita = texto; break;
      case 105:
        Resp.DataHoraTransacaoComprovante = info.LerDataHoraSQL();
        Resp.DataHoraTransacaoHost = Resp.DataHoraTransacaoComprovante;
        Resp.DataHoraTransacaoLocal = Resp.DataHoraTransacaoComprovante;
        break;
      case 106: Resp.IdCarteiraDigital = texto; break;
      case 107: Resp.NomeCarteiraDigital = texto; break;
      case 120: Resp.Autenticacao = texto; break;
      case 121: Resp.ImagemComprovante1aVia.SetText(foundation::TrocarQuebrasDeLinha(texto, "\r\n")); break;
      case 122: Resp.ImagemComprovante2aVia.SetText(foundation::TrocarQuebrasDeLinha(texto, "\r\n")); break;
      case 123: Resp.TipoTransacao = info.LerInteiro(); break;
      case 130:
        Resp.Saque = info.LerValor();
        Resp.ValorTotal += Resp.Saque;
        break;
      case 131: Resp.Instituicao = texto; break;
      case 132: Resp.CodigoBandeiraPadrao = texto; break;
      case 133: Resp.NSU_TEF = texto; break;
      case 134: Resp.NSU = texto; break;
      case 135: Resp.CodigoAutorizacaoTransacao = texto; break;
      case 136: Resp.BIN = texto; break;
      case 139: Resp.ValorEntradaCDC = info.LerValor(); break;
      case 140: Resp.DataEntradaCDC = info.LerData(); break;
      case 156: Resp.Rede = texto; break;
      case 157: Resp.Estabelecimento = texto; break;
      case 158: Resp.CodigoRedeAutorizada = texto; break;
      case 161: Resp.IdPagamento = info.LerInteiro(); break;
      // One code each way for the person type: "0" a natural person, "1" a company.
      case 501: Resp.TipoPessoa = rtl::Trim(texto) == "1" ? 'J' : 'F'; break;
      case 502: Resp.DocumentoPessoa = texto; break;
      case 504: Resp.TaxaServico = info.LerValor(); break;
      case 505:
      case 511: Resp.QtdParcelas = info.LerInteiro(); break;
      case 506: Resp.DataPreDatado = info.LerData(); break;
      case 515: Resp.DataHoraTransacaoCancelada = info.LerData(); break;
      case 516: Resp.NSUTransacaoCancelada = texto; break;
      case 527: Resp.DataVencimento = info.LerData(); break;
      case 584: Resp.QRCode = texto; break;
      case 589: Resp.CodigoOperadoraCelular = texto; break;
      case 590: Resp.NomeOperadoraCelular = texto; break;
      case 591: Resp.ValorRecargaCelular = info.LerValor(); break;
      case 592: Resp.NumeroRecargaCelular = texto; break;
      case 607: {
        const int32_t n = info.LerInteiro();
        if (n == 1) Resp.CorrespBancarios.Itens.clear();
        TOrvoTEFRespCB cb;
        cb.DataVencimento = conteudo.LeInformacao(600, n).LerData();
        cb.ValorPago = conteudo.LeInformacao(601, n).LerValor();
        cb.ValorOriginal = conteudo.LeInformacao(602, n).LerValor();
        cb.Acrescimo = conteudo.LeInformacao(603, n).LerValor();
        cb.Desconto = conteudo.LeInformacao(604, n).LerValor();
        cb.DataPagamento = conteudo.LeInformacao(605, n).LerData();
        cb.NSUTransacaoCB = conteudo.LeInformacao(611, n).AsString();
        cb.TipoDocumento = conteudo.LeInformacao(612, n).LerInteiro();
        cb.NSUCancelamento = conteudo.LeInformacao(623, n).AsString();
        cb.Documento = conteudo.LeInformacao(624, n).AsString();
        Resp.CorrespBancarios.Itens.push_back(std::move(cb));
        break;
      }
      case 609: Resp.CorrespBancarios.TotalTitulos = info.LerValor(); break;
      case 610: Resp.CorrespBancarios.TotalTitulosNaoPago = info.LerValor(); break;
      case 613:
        Resp.CMC7 = texto;
        Resp.Cheque = rtl::Utf8Copy(texto, 21, 6);
        break;
      case 626: Resp.Banco = texto; break;
      case 627: Resp.Agencia = texto; break;
      case 628: Resp.AgenciaDC = texto; break;
      case 629: Resp.Conta = texto; break;
      case 630: Resp.ContaDC = texto; break;
      case 950: Resp.NFCeSAT.CNPJCredenciadora = texto; break;
      case 951: Resp.NFCeSAT.Bandeira = texto; break;
      case 952: Resp.NFCeSAT.Autorizacao = texto; break;
      case 953: Resp.NFCeSAT.CodCredenciadora = texto; break;
      case 1002: Resp.NFCeSAT.DataExpiracao = texto; break;
      case 1003: Resp.NFCeSAT.DonoCartao = texto; break;
      case 1190: Resp.NFCeSAT.UltimosQuatroDigitos = texto; break;
      case 2021: Resp.SetPAN(texto); break;
      case 4029:
        Resp.Desconto = info.LerValor();
        Resp.ValorTotal -= Resp.Desconto;
        break;
      case 4153: Resp.CodigoPSP = texto; break;
      case 4249: Resp.EndToEndID = texto; break;
      default: Resp.ProcessarTipoInterno(linha); break;
    }
  }

  Resp.QtdLinhasComprovante = std::max(Resp.ImagemComprovante1aVia.Count(), Resp.ImagemComprovante2aVia.Count());
  Resp.Confirmar = Resp.QtdLinhasComprovante > 0 || conteudo.LeInformacao(899, 110).LerInteiro() == 130;
  Resp.Sucesso = !Resp.NSU_TEF.empty() || Resp.Confirmar;

  Resp.Parcelas.clear();
  if (Resp.QtdParcelas > 0) {
    const double quota = foundation::ArredondarNBR5891(Resp.ValorTotal / Resp.QtdParcelas, 2);
    double soma = 0;
    for (int32_t n = 1; n <= Resp.QtdParcelas; ++n) {
      TOrvoTEFRespParcela p;
      p.Vencimento = n == 1 ? conteudo.LeInformacao(140, 1).LerData()
                            : conteudo.LeInformacao(140, n).LerData() + conteudo.LeInformacao(508, n).LerInteiro();
      if (p.Vencimento <= 0) p.Vencimento = rtl::IncDay(Resp.DataHoraTransacaoHost, 30 * n);
      p.Valor = n == 1 ? conteudo.LeInformacao(524, 1).LerValor() : conteudo.LeInformacao(525, n).LerValor();
      if (p.Valor <= 0) {
        if (n == Resp.QtdParcelas) {
          p.Valor = foundation::ArredondarNBR5891(Resp.ValorTotal - soma, 2);
        } else {
          p.Valor = quota;
          soma += quota;
        }
      }
      p.NSUParcela = Resp.NSU;
      Resp.Parcelas.push_back(std::move(p));
    }
  }
}

}  // namespace orvo::tef
