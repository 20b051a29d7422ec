#include "tef/pgweb/pgweb_api.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "foundation/documents/calc_digito.h"
#include "foundation/documents/validador.h"
#include "foundation/util_bytes.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::tef {

// The entry points in the library's declared order.
enum TOrvoTEFPGWebAPI::Ponto : size_t {
  pInit, pGetResult, pNewTransac, pAddParam, pExecTransac, pConfirmation, pWaitConfirmation, pIdleProc,
  pGetOperations, pGetOperationsEx, pPPEventLoop, pPPAbort, pPPGetCard, pPPGetPIN, pPPGetData, pPPGoOnChip,
  pPPFinishChip, pPPConfirmData, pPPGenericCMD, pPPDataConfirmation, pPPTestKey, pPPDisplay, pPPGetUserData,
  pPPWaitEvent, pPPRemoveCard, pPPGetPINBlock, pPPCommTest, pTransactionInquiry, pEnd, pPPLoadImage,
  pPPListImages, pPPDeleteImage, pPPDisplayLoadedImage, pPPKeepDisplayImage, pPPEndDisplayImage,
  pPPSetIdleImage, pPPStartMenu, pPPAddMenuOption, pPPShowMenu, pPPEndMenu, pSetEnvironment, kPontosPGWeb
};

namespace {

using P = size_t;
struct EntradaPGWeb {
  P ponto;
  const char* nome;
  bool obrigatoria;
};
// The binding order: the required entry points first, then the optional ones.
constexpr EntradaPGWeb kEntradasPGWeb[] = {
    {0, "PW_iInit", true}, {1, "PW_iGetResult", true}, {2, "PW_iNewTransac", true},
    {3, "PW_iAddParam", true}, {4, "PW_iExecTransac", true}, {5, "PW_iConfirmation", true},
    {7, "PW_iIdleProc", true}, {8, "PW_iGetOperations", true}, {10, "PW_iPPEventLoop", true},
    {11, "PW_iPPAbort", true}, {12, "PW_iPPGetCard", true}, {13, "PW_iPPGetPIN", true},
    {14, "PW_iPPGetData", true}, {15, "PW_iPPGoOnChip", true}, {16, "PW_iPPFinishChip", true},
    {17, "PW_iPPConfirmData", true}, {18, "PW_iPPGenericCMD", true}, {21, "PW_iPPDisplay", true},
    {22, "PW_iPPGetUserData", true}, {23, "PW_iPPWaitEvent", true}, {24, "PW_iPPRemoveCard", true},
    {25, "PW_iPPGetPINBlock", false}, {26, "PW_iPPCommTest", false}, {27, "PW_iTransactionInquiry", true},
    {19, "PW_iPPDataConfirmation", false}, {20, "PW_iPPTestKey", false}, {6, "PW_iWaitConfirmation", false},
    {9, "PW_iGetOperationsEx", false}, {28, "PW_End", false}, {29, "PW_iPPLoadImage", false},
    {30, "PW_iPPListImages", false}, {31, "PW_iPPDeleteImage", false}, {32, "PW_iPPDisplayLoadedImage", false},
    {33, "PW_iPPKeepDisplayImage", false}, {34, "PW_iPPEndDisplayImage", false}, {35, "PW_iPPSetIdleImage", false},
    {36, "PW_iPPStartMenu", false}, {37, "PW_iPPAddMenuOption", false}, {38, "PW_iPPShowMenu", false},
    {39, "PW_iPPEndMenu", false}, {40, "PW_iSetEnvironment", false},
};
static_assert(std::size(kEntradasPGWeb) == 41);

const char* NomeDoPonto(P APonto) {
  for (const auto& e : kEntradasPGWeb)
    if (e.ponto == APonto) return e.nome;
  return "";
}

using FnTextoPGWeb = int16_t (*)(const char*);
using FnNadaPGWeb = int16_t (*)();
using FnGetResult = int16_t (*)(uint16_t, char*, uint32_t);
using FnNewTransac = int16_t (*)(uint8_t);
using FnAddParam = int16_t (*)(uint16_t, const char*);
using FnExecTransac = int16_t (*)(TPW_GetData*, int16_t*);
using FnConfirmation = int16_t (*)(uint32_t, const char*, const char*, const char*, const char*, const char*);
using FnGetOperationsEx = int16_t (*)(uint8_t, TPW_OperationsEx*, int16_t*, int16_t);
using FnBufferPGWeb = int16_t (*)(char*, uint32_t);
using FnIndice = int16_t (*)(uint16_t);
using FnGetUserData = int16_t (*)(uint16_t, uint8_t, uint8_t, int16_t, char*);
using FnCommTest = int16_t (*)(char*, uint32_t, uint8_t*);
using FnDoisTextos = int16_t (*)(const char*, const char*);
using FnDisplayImage = int16_t (*)(const char*, int16_t, uint8_t);
using FnStartMenu = int16_t (*)(const char*, int16_t);
using FnShowMenu = int16_t (*)(int16_t*);
using FnEnvironment = int16_t (*)(int16_t);

// Room past every buffer the library is told of, so a text written to the brim still ends.
constexpr size_t kMargemPGWeb = 16;
constexpr uint32_t kTamanhoInfo = 10240;

std::string AnsiPGWeb(const std::string& texto) { return rtl::Utf8ToCp1252(texto); }

// A fixed text field of the library read up to its first zero, never past the field.
template <size_t N>
std::string Campo(const char (&campo)[N]) {
  return foundation::AnsiParaTexto(std::string_view(campo, strnlen(campo, N)));
}
std::string TextoDoBufferPGWeb(const std::vector<char>& b, size_t tamanho) {
  return foundation::AnsiParaTexto(std::string_view(b.data(), strnlen(b.data(), std::min(tamanho, b.size()))));
}
template <size_t N>
void CopiarCampo(char (&campo)[N], const std::string& texto) {
  std::memset(campo, 0, N);
  const std::string a = AnsiPGWeb(texto);
  std::memcpy(campo, a.data(), std::min(a.size(), N - 1));
}

std::string SimNao(bool v) { return v ? "True" : "False"; }

const char* NomeDoTerminal(TOrvoTEFPGWebAPITerminalMensagem t) {
  switch (t) {
    case TOrvoTEFPGWebAPITerminalMensagem::tmTodas: return "tmTodas";
    case TOrvoTEFPGWebAPITerminalMensagem::tmOperador: return "tmOperador";
    case TOrvoTEFPGWebAPITerminalMensagem::tmCliente: return "tmCliente";
  }
  return "";
}

// Information codes whose value is a card secret or a password: never shown whole in a log.
bool ValorSecreto(uint16_t iINFO) {
  return iINFO == PWINFO_PPPPWD || iINFO == PWINFO_CARDEXPDATE || iINFO == PWINFO_AUTHMNGTUSER ||
         iINFO == PWINFO_AUTHTECHUSER;
}

// A card number as a log shows it: its first six and last four digits.
std::string MascararPAN(const std::string& pan) {
  if (pan.size() <= 10) return std::string(pan.size(), '*');
  return pan.substr(0, 6) + std::string(pan.size() - 10, '*') + pan.substr(pan.size() - 4);
}

std::string Aparado(std::string_view s, size_t limite) {
  return rtl::Utf8Copy(rtl::Trim(s), 1, static_cast<int>(limite));
}

}  // namespace

std::string NomeDaOperacaoPinPad(TOrvoTEFPGWebAPIOperacaoPinPad AOperacao) {
  static const char* const kNomes[] = {"ppGetCard",       "ppGetPIN",   "ppGetData",      "ppGoOnChip",
                                       "ppFinishChip",    "ppConfirmData", "ppGenericCMD", "ppDataConfirmation",
                                       "ppDisplay",       "ppGetUserData", "ppWaitEvent",  "ppRemoveCard",
                                       "ppGetPINBlock",   "ppTestKey",  "ppLerQRCode"};
  return kNomes[static_cast<size_t>(AOperacao)];
}

// ---- Construction and settings ---------------------------------------------------------

TOrvoTEFPGWebAPI::TOrvoTEFPGWebAPI() : fVinculos(kPontosPGWeb) {}

void TOrvoTEFPGWebAPI::DesligarTimerOcioso() {
  if (fTimerOcioso) fTimerOcioso->SetEnabled(false);
}

TOrvoTEFPGWebAPI::~TOrvoTEFPGWebAPI() {
  OnGravarLog = nullptr;
  try {
    DesInicializar();
  } catch (...) {
    // Closing the library while the program ends: nothing left to tell.
  }
  fTimerOcioso.reset();
}

void TOrvoTEFPGWebAPI::SetCNPJEstabelecimento(std::string_view AValor) {
  const std::string digitos = foundation::FiltrarDigitos(AValor);
  if (digitos == fCNPJEstabelecimento) return;
  if (!digitos.empty()) {
    const std::string erro = foundation::ErroDoCNPJ(digitos);
    if (!erro.empty()) Levantar("SetCNPJEstabelecimento: " + erro);
  }
  fCNPJEstabelecimento = digitos;
}

void TOrvoTEFPGWebAPI::SetDiretorioTrabalho(std::string_view AValor) {
  if (AValor == fDiretorioTrabalho) return;
  GravarLog("TOrvoTEFPGWebAPI.SetDiretorioTrabalho( " + std::string(AValor) + " )");
  if (fInicializada) Levantar("Biblioteca PGWebLib já foi inicializada");
  fDiretorioTrabalho = std::string(AValor);
}

void TOrvoTEFPGWebAPI::SetPathLib(std::string_view AValor) {
  if (AValor == fPathLib) return;
  GravarLog("TOrvoTEFPGWebAPI.SetPathLib( " + std::string(AValor) + " )");
  if (fInicializada) Levantar("Biblioteca PGWebLib já foi inicializada");
  const std::string pasta = std::filesystem::path(std::string(AValor)).parent_path().string();
  fPathLib = pasta.empty() ? std::string() : foundation::PastaComBarra(pasta);
}

void TOrvoTEFPGWebAPI::SetEnderecoIP(std::string_view AValor) { fEnderecoIP = rtl::Trim(AValor); }
void TOrvoTEFPGWebAPI::SetPortaTCP(std::string_view AValor) { fPortaTCP = rtl::Trim(AValor); }
void TOrvoTEFPGWebAPI::SetNomeAplicacao(std::string_view AValor) { fNomeAplicacao = Aparado(AValor, 128); }
void TOrvoTEFPGWebAPI::SetNomeEstabelecimento(std::string_view AValor) {
  fNomeEstabelecimento = Aparado(AValor, 100);
}
void TOrvoTEFPGWebAPI::SetPontoCaptura(std::string_view AValor) {
  fPontoCaptura = foundation::FiltrarDigitos(AValor).substr(0, 11);
}
void TOrvoTEFPGWebAPI::SetSoftwareHouse(std::string_view AValor) { fSoftwareHouse = Aparado(AValor, 50); }
void TOrvoTEFPGWebAPI::SetVersaoAplicacao(std::string_view AValor) { fVersaoAplicacao = Aparado(AValor, 128); }

void TOrvoTEFPGWebAPI::SetInicializada(bool AValor) {
  if (AValor == fInicializada) return;
  GravarLog("TOrvoTEFPGWebAPI.SetInicializada( " + SimNao(AValor) + " )");
  if (AValor) Inicializar();
  else DesInicializar();
}

int32_t TOrvoTEFPGWebAPI::Capacidades() const {
  int32_t k = 4;
  if (SuportaSaque) k += 1;
  if (SuportaDesconto) k += 2;
  if (SuportaViasDiferenciadas) k += 8;
  if (ImprimeViaClienteReduzida) k += 16;
  if (UtilizaSaldoTotalVoucher) k += 32;
  if (RemocaoCartaoPinPad) k += 64;
  if (ExibeMensagemCheckout) k += 128;
  if (ExibicaoQRCode != TOrvoTEFPGWebAPIExibicaoQRCode::qreNaoSuportado) k += 256;
  return k;
}

// ---- Log, errors and host events -------------------------------------------------------

void TOrvoTEFPGWebAPI::GravarLog(const std::string& AString, bool Traduz) const {
  if (!OnGravarLog) return;
  bool tratado = false;
  OnGravarLog(Traduz ? foundation::MostrarCaracteresDeControle(AString) : AString, tratado);
}

void TOrvoTEFPGWebAPI::Levantar(const std::string& Msg) const {
  GravarLog("EOrvoTEFPayGoWeb: " + Msg);
  throw EOrvoTEFPayGoWeb(Msg);
}

void TOrvoTEFPGWebAPI::LevantarErro(const std::string& Msg) const {
  if (!rtl::Trim(Msg).empty()) Levantar(Msg);
}

void TOrvoTEFPGWebAPI::LevantarRecusa(int16_t ARetorno) {
  const std::string msg = ObterUltimoRetorno();
  Levantar(rtl::Trim(msg).empty() ? PWRETToString(ARetorno) : msg);
}

void TOrvoTEFPGWebAPI::VerificarCarregada() const {
  if (!fCarregada) Levantar("Biblioteca PGWebLib ainda NÃO foi carregada");
}

void TOrvoTEFPGWebAPI::VerificarVinculado(size_t APonto) const {
  if (!fVinculos.Vinculado(APonto))
    Levantar("Essa versão da biblioteca não possui o método " + std::string(NomeDoPonto(APonto)));
}

std::string TOrvoTEFPGWebAPI::ObterUltimoRetorno() { return ObterInfo(PWINFO_RESULTMSG); }

void TOrvoTEFPGWebAPI::ExibirMensagem(const std::string& Mensagem, TOrvoTEFPGWebAPITerminalMensagem Terminal,
                                      int32_t MilissegundosExibicao) {
  GravarLog("  OnExibeMensagem( " + Mensagem + ", " + NomeDoTerminal(Terminal) + ", " +
                std::to_string(MilissegundosExibicao) + " )",
            true);
  std::string m = Mensagem;
  if (!m.empty() && m.front() == '\r') m.erase(0, 1);
  if (OnExibeMensagem) OnExibeMensagem(m, Terminal, MilissegundosExibicao);
}

void TOrvoTEFPGWebAPI::ExibirQRCode(const std::string& Dados) {
  GravarLog("  OnExibeQRCode( " + Dados + " )");
  if (OnExibeQRCode) OnExibeQRCode(Dados);
}

void TOrvoTEFPGWebAPI::AguardarPinPad(TOrvoTEFPGWebAPIOperacaoPinPad Operacao, bool& Cancelar) {
  Cancelar = false;
  GravarLog("  OnAguardaPinPad( " + NomeDaOperacaoPinPad(Operacao) + " )");
  if (OnAguardaPinPad) OnAguardaPinPad(Operacao, Cancelar);
  GravarLog("    Cancelado: " + SimNao(Cancelar));
}

std::string TOrvoTEFPGWebAPI::ValorParaLog(uint16_t iINFO, const std::string& AValor) const {
  if (AValor.empty()) return AValor;
  if (iINFO == PWINFO_CARDFULLPAN) return MascararPAN(AValor);
  if (ValorSecreto(iINFO) || std::find(fCodigosOcultos.begin(), fCodigosOcultos.end(), iINFO) != fCodigosOcultos.end())
    return std::string(AValor.size(), '*');
  return AValor;
}

rtl::TDateTime TOrvoTEFPGWebAPI::AgoraDoRelogio() const { return Agora ? Agora() : rtl::Now(); }

void TOrvoTEFPGWebAPI::Esperar(int32_t AMilissegundos) {
  if (Dormir) Dormir(AMilissegundos);
  else std::this_thread::sleep_for(std::chrono::milliseconds(AMilissegundos));
}

// ---- The user's environment ------------------------------------------------------------

namespace {
constexpr const char* kArquivoAmbiente = "AmbienteDoUsuario.txt";

// The user's variables are kept as "name=value" lines in the data folder.
std::filesystem::path ArquivoAmbienteDoUsuario(const std::string& PastaDeDados) {
  const std::string pasta = PastaDeDados.empty() ? foundation::PastaDoPrograma() : foundation::PastaComBarra(PastaDeDados);
  return std::filesystem::path(pasta) / kArquivoAmbiente;
}

rtl::TStringList LerAmbienteDoUsuario(const std::filesystem::path& arquivo) {
  rtl::TStringList linhas;
  std::error_code ec;
  if (std::filesystem::exists(arquivo, ec)) {
    std::ifstream in(arquivo, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    linhas.SetText(ss.str());
  }
  return linhas;
}

}  // namespace

void TOrvoTEFPGWebAPI::CarregarAmbienteDoUsuario() const {
  const rtl::TStringList linhas = LerAmbienteDoUsuario(ArquivoAmbienteDoUsuario(PastaDeDados));
  for (int i = 0; i < linhas.Count(); ++i) {
    const std::string& linha = linhas[i];
    const size_t igual = linha.find('=');
    if (igual == std::string::npos || igual == 0) continue;
    const std::string nome = linha.substr(0, igual);
    if (std::getenv(nome.c_str()) == nullptr) ::setenv(nome.c_str(), linha.substr(igual + 1).c_str(), 0);
  }
}

std::string TOrvoTEFPGWebAPI::GetPathPGWebLib() const {
  CarregarAmbienteDoUsuario();
  const char* v = std::getenv(GetVarPathPGWebLib().c_str());
  return v ? rtl::Trim(v) : std::string();
}

bool TOrvoTEFPGWebAPI::GetPGWebLibAtualiza() const {
  CarregarAmbienteDoUsuario();
  const char* v = std::getenv("PGWebLibAtualiza");
  return v && rtl::Utf8LowerCase(rtl::Trim(v)) == "true";
}

void TOrvoTEFPGWebAPI::SetIsDebug(bool AValor) {
  if (AValor == fIsDebug) return;
  const std::string atual = GetPathPGWebLib();
  std::error_code ec;
  if (atual.empty() || !std::filesystem::is_regular_file(atual, ec)) return;
  std::string novo = atual;
  // The library's folder in either separator: "PGWebLib/" or "PGWebLib\".
  for (const char separador : {'/', '\\'}) {
    const std::string normal = std::string("PGWebLib") + separador;
    const std::string depuracao = normal + "DEBUG" + separador;
    if (AValor && atual.find("DEBUG") == std::string::npos) {
      const size_t pos = atual.find(normal);
      if (pos != std::string::npos) novo = atual.substr(0, pos) + depuracao + atual.substr(pos + normal.size());
    } else if (!AValor && atual.find(depuracao) != std::string::npos) {
      const size_t pos = atual.find(depuracao);
      novo = atual.substr(0, pos) + normal + atual.substr(pos + depuracao.size());
    }
    if (novo != atual) break;
  }
  if (novo != atual) {
    if (!std::filesystem::is_regular_file(novo, ec)) throw EOrvoTEFPayGoWeb("Biblioteca não encontrada: " + novo);
    if (!SetPathPGWebLib(novo))
      throw EOrvoTEFPayGoWeb("Erro Definindo a valor: " + novo + " para variável " + GetVarPathPGWebLib() + " ");
  }
  fIsDebug = AValor;
}

bool TOrvoTEFPGWebAPI::GravarVariavelDoUsuario(const std::string& ANome, const std::string& AValor) const {
  // The file is written whole to a new name and then put in place, so a failure never leaves
  // half a file.
  const std::filesystem::path arquivo = ArquivoAmbienteDoUsuario(PastaDeDados);
  rtl::TStringList linhas = LerAmbienteDoUsuario(arquivo);
  std::error_code ec;
  linhas.SetValues(ANome, AValor);
  const std::filesystem::path temporario = arquivo.string() + ".tmp";
  {
    std::ofstream out(temporario, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (int i = 0; i < linhas.Count(); ++i) out << linhas[i] << "\n";
    out.flush();
    if (!out) return false;
  }
  std::filesystem::rename(temporario, arquivo, ec);
  if (ec) {
    std::filesystem::remove(temporario, ec);
    return false;
  }
  return foundation::DefinirVariavelDeAmbiente(ANome, AValor, true);
}

bool TOrvoTEFPGWebAPI::SetPathPGWebLib(const std::string& APathLib) const {
  return GravarVariavelDoUsuario(GetVarPathPGWebLib(), APathLib);
}

bool TOrvoTEFPGWebAPI::SetPGWebLibPermiteAtualiza(bool PermiteAtualizacao) const {
  return GravarVariavelDoUsuario("PGWebLibPermiteAtualiza", SimNao(PermiteAtualizacao));
}

// ---- Loading ---------------------------------------------------------------------------

std::string TOrvoTEFPGWebAPI::LibFullName() {
  if (!fPathLib.empty()) {
    GravarLog("LibFullName: Usando \"PathLib\" informado pela aplicação: " + fPathLib);
    return fPathLib + kNomeBibliotecaPGWeb;
  }
  const std::string variavel = GetPathPGWebLib();
  std::error_code ec;
  if (!variavel.empty() && std::filesystem::is_regular_file(variavel, ec)) {
    GravarLog("LibFullName: Usando Path da Váriável de Ambiente \"PathPGWebLib\": " + variavel);
    return variavel;
  }
  return kNomeBibliotecaPGWeb;
}

void TOrvoTEFPGWebAPI::LoadDLLFunctions() {
  if (fCarregada) return;
  fArquivoLib = LibFullName();
  GravarLog("TOrvoTEFPGWebAPI.LoadDLLFunctions - " + fArquivoLib);
  for (const auto& e : kEntradasPGWeb) {
    if (fVinculos.Vinculado(e.ponto)) continue;
    GravarLog(std::string("   ") + e.nome);
    if (fVinculos.Vincular(e.ponto, fArquivoLib, e.nome)) continue;
    if (e.obrigatoria) {
      fVinculos.Liberar();
      Levantar(std::string("Erro ao carregar método: ") + e.nome + " da biblioteca: " + fArquivoLib);
    }
    GravarLog(std::string("     Método não obrigatório: ") + e.nome + " não encontrado na biblioteca: " + fArquivoLib);
  }
  fCarregada = true;
}

void TOrvoTEFPGWebAPI::UnLoadDLLFunctions() {
  if (!fCarregada) return;
  fVinculos.Liberar();
  fCarregada = false;
}

// ---- Initialisation --------------------------------------------------------------------

void TOrvoTEFPGWebAPI::Inicializar() {
  if (fInicializada) return;
  GravarLog("TOrvoTEFPGWebAPI.Inicializar");
  // The library reads the user's variables from the process: those an earlier run stored are there.
  CarregarAmbienteDoUsuario();
  if (!OnObtemCampo) Levantar("Evento OnObtemCampo não atribuido");
  if (!OnExibeMenu) Levantar("Evento OnExibeMenu não atribuido");
  if (!OnExibeMensagem) Levantar("Evento OnExibeMensagem não atribuido");
  if (!OnAguardaPinPad) Levantar("Evento OnAguardaPinPad não atribuido");
  if (!OnExibeQRCode && ExibicaoQRCode == TOrvoTEFPGWebAPIExibicaoQRCode::qreExibirNoCheckOut)
    ExibicaoQRCode = TOrvoTEFPGWebAPIExibicaoQRCode::qreExibirNoPinPad;

  if (!rtl::Trim(fDiretorioTrabalho).empty())
    fDiretorioTrabalho = foundation::PastaComBarra(rtl::Trim(fDiretorioTrabalho));
  else
    fDiretorioTrabalho = foundation::PastaDoPrograma() + "TEF/PGWeb/";
  std::error_code ec;
  std::filesystem::create_directories(fDiretorioTrabalho, ec);

  SetPGWebLibPermiteAtualiza(false);
  LoadDLLFunctions();
  GravarLog(GetPGWebLibAtualiza() ? "Atualização disponível para PGWebLib" : "PGWebLib sem atualização");

  GravarLog("PW_iInit( " + fDiretorioTrabalho + " )");
  const int16_t r = Funcao<FnTextoPGWeb>(pInit)(AnsiPGWeb(fDiretorioTrabalho).c_str());
  GravarLog("  " + PWRETToString(r));
  if (r == PWRET_WRITERR) {
    UnLoadDLLFunctions();
    Levantar("Falha de gravação no diretório " + fDiretorioTrabalho);
  }
  if (r != PWRET_OK && r != PWRET_INVCALL) {
    std::string msg;
    try {
      msg = ObterUltimoRetorno();
    } catch (const EOrvoTEFPayGoWeb& e) {
      msg = e.what();
    }
    UnLoadDLLFunctions();
    LevantarErro(msg.empty() ? PWRETToString(r) : msg);
  }

  fInicializada = true;
  fTimerOcioso = std::make_unique<foundation::TOrvoThreadTimer>();
  fTimerOcioso->SetInterval(300000);
  fTimerOcioso->SetEnabled(false);
  fTimerOcioso->OnTimer = [this](foundation::TOrvoThreadTimer&) { ProcessarOcioso(); };
  SetEmTransacao(false);
  try {
    fVersaoLib.clear();
    const std::string versao = VersaoLib();
    if (foundation::DiferencaDeVersao(versao, kVersaoMinimaPGWeb, '.') < 0)
      Levantar("Biblioteca " + fArquivoLib + " tem versão " + versao + ", inferior a " + kVersaoMinimaPGWeb);
    if (Ambiente >= 0 && fVinculos.Vinculado(pSetEnvironment) && !EstaInstalado()) DefinirAmbiente(Ambiente);
  } catch (...) {
    // A library that cannot be used is not left initialised.
    DesInicializar();
    throw;
  }

  if (fVinculos.Vinculado(pPPSetIdleImage)) {
    try {
      std::string texto = rtl::Trim(MensagemPinPad);
      std::string imagem;
      if (rtl::Utf8Length(texto) == 8) {
        imagem = texto;
        texto.clear();
      }
      if (texto.empty())
        texto = foundation::CompletarADireita(fSoftwareHouse, 16) +
                foundation::CompletarADireita(fNomeAplicacao + " " + fVersaoAplicacao, 16);
      DefinirMensagemPinPad(texto, imagem);
    } catch (const std::exception&) {
      // The PIN-pad's idle text is a courtesy: a PIN-pad that refuses it changes nothing.
    }
  }
}

void TOrvoTEFPGWebAPI::DesInicializar() {
  if (!fInicializada) return;
  GravarLog("TOrvoTEFPGWebAPI.DesInicializar");
  fTimerOcioso.reset();
  fTempoOcioso = 0;
  if (fVinculos.Vinculado(pEnd)) Funcao<FnNadaPGWeb>(pEnd)();
  fVersaoLib.clear();
  UnLoadDLLFunctions();
  SetPGWebLibPermiteAtualiza(AtualizaPGWebLibAutomaticamente);
  fInicializada = false;
  fEmTransacao = false;
}

void TOrvoTEFPGWebAPI::DefinirAmbiente(int16_t A) {
  VerificarVinculado(pSetEnvironment);
  GravarLog("PW_iSetEnvironment( " + std::to_string(A) + " )");
  const int16_t r = Funcao<FnEnvironment>(pSetEnvironment)(A);
  GravarLog("  " + PWRETToString(r));
  if (r == PWRET_OK) return;
  if (r == PWRET_NOTINST || r == PWRET_DLLNOTINIT) Levantar("Biblioteca PGWebLib não foi inicializada");
  if (r == PWRET_INVCALL) Levantar("Biblioteca PGWebLib já foi Instalada");
  Levantar(PWRETToString(r));
}

std::string TOrvoTEFPGWebAPI::VersaoLib() {
  if (fVersaoLib.empty()) {
    if (!fInicializada) Inicializar();
    IniciarTransacao(PWOPER_VERSION);
    ExecutarTransacao();
    fVersaoLib = foundation::DesescaparBytes(fDadosTransacao.ValueInfo(PWINFO_RESULTMSG));
  }
  return fVersaoLib;
}

bool TOrvoTEFPGWebAPI::EstaInstalado() {
  // Asking before the library is loaded would call nothing: not installed as far as we know.
  if (!fCarregada) return false;
  GravarLog("GetEstaInstalado");
  GravarLog("  PW_iNewTransac( PWOPER_NULL )");
  const int16_t r = Funcao<FnNewTransac>(pNewTransac)(PWOPER_NULL);
  GravarLog("    " + PWRETToString(r));
  GravarLog("  PW_iPPAbort");
  const int16_t a = Funcao<FnNadaPGWeb>(pPPAbort)();
  GravarLog("    " + PWRETToString(a));
  return r != PWRET_NOTINST;
}

// ---- Transactions ----------------------------------------------------------------------

std::string TOrvoTEFPGWebAPI::ObterInfo(uint16_t iINFO) {
  VerificarCarregada();
  std::vector<char> buffer(kTamanhoInfo + kMargemPGWeb, '\0');
  GravarLog("PW_iGetResult( " + PWINFOToString(iINFO) + " )");
  const int16_t r = Funcao<FnGetResult>(pGetResult)(iINFO, buffer.data(), kTamanhoInfo);
  if (r == PWRET_OK) {
    const std::string v = TextoDoBufferPGWeb(buffer, kTamanhoInfo);
    GravarLog("  " + ValorParaLog(iINFO, v), true);
    return v;
  }
  GravarLog("  " + PWRETToString(r));
  switch (r) {
    case PWRET_NODATA: return {};
    case PWRET_NOTINST: Levantar("É necessário efetuar uma transação de Instalação");
    case PWRET_BUFOVFLW: Levantar("O valor da informação solicitada não cabe no Buffer alocado");
    case PWRET_TRNNOTINIT: Levantar("Não foi iniciada uma Transação");
    case PWRET_DLLNOTINIT: Levantar("Biblioteca PGWebLib não foi inicializada");
    default: Levantar(PWRETToString(r));
  }
}

void TOrvoTEFPGWebAPI::SetEmTransacao(bool AValor) {
  if (!fInicializada || AValor == fEmTransacao) return;
  fEmTransacao = AValor;
  if (AValor) {
    fDadosTransacao.Clear();
    fUsouPinPad = false;
    fCodigosOcultos.clear();
  } else {
    AjustarTimerOcioso({});
    ExibirMensagem({}, TOrvoTEFPGWebAPITerminalMensagem::tmTodas, -1);
  }
}

void TOrvoTEFPGWebAPI::IniciarTransacao(uint8_t iOPER, const rtl::TStringList* ParametrosAdicionaisTransacao) {
  VerificarCarregada();
  if (fEmTransacao) Levantar("Já foi iniciada uma Transação");
  if (!fNomeImagemNoPinPad.empty()) {
    if (fVinculos.Vinculado(pPPEndDisplayImage)) {
      GravarLog("PW_iPPEndDisplayImage");
      GravarLog("  " + PWRETToString(Funcao<FnNadaPGWeb>(pPPEndDisplayImage)()));
    }
    fNomeImagemNoPinPad.clear();
  }
  GravarLog("PW_iNewTransac( " + PWOPERToString(iOPER) + " )");
  const int16_t r = Funcao<FnNewTransac>(pNewTransac)(iOPER);
  GravarLog("  " + PWRETToString(r));
  if (r != PWRET_OK) {
    if (r == PWRET_NOTINST) Levantar("É necessário efetuar uma transação de Instalação");
    if (r == PWRET_DLLNOTINIT) Levantar("Biblioteca PGWebLib não foi inicializada");
    LevantarRecusa(r);
  }
  SetEmTransacao(true);
  try {
    AdicionarDadosObrigatorios();
    const rtl::TStringList adicionais = fParametrosAdicionais;
    fParametrosAdicionais.Clear();
    for (int i = 0; i < adicionais.Count(); ++i) AdicionarParametro(adicionais[i]);
    if (ParametrosAdicionaisTransacao)
      for (int i = 0; i < ParametrosAdicionaisTransacao->Count(); ++i) AdicionarParametro((*ParametrosAdicionaisTransacao)[i]);
  } catch (const std::exception& e) {
    const std::string msg = e.what();
    EstornarTransacaoEmAndamento();
    LevantarErro(msg);
  }
}

void TOrvoTEFPGWebAPI::AdicionarDadosObrigatorios() {
  GravarLog("TOrvoTEFPGWebAPI.AdicionarDadosObrigatorios");
  AdicionarParametro(PWINFO_AUTNAME, fNomeAplicacao);
  AdicionarParametro(PWINFO_AUTVER, fVersaoAplicacao);
  AdicionarParametro(PWINFO_AUTDEV, fSoftwareHouse);
  AdicionarParametro(PWINFO_AUTCAP, std::to_string(Capacidades()));
  AdicionarParametro(PWINFO_MERCHADDDATA4, "OrvoTEFPGWebAPI 1.0.1");
  if (ExibicaoQRCode == TOrvoTEFPGWebAPIExibicaoQRCode::qreExibirNoPinPad)
    AdicionarParametro(PWINFO_DSPQRPREF, "1");
  else if (ExibicaoQRCode == TOrvoTEFPGWebAPIExibicaoQRCode::qreExibirNoCheckOut)
    AdicionarParametro(PWINFO_DSPQRPREF, "2");
  AdicionarParametro(PWINFO_LANGUAGE, std::to_string(Idioma));
}

void TOrvoTEFPGWebAPI::AdicionarParametro(uint16_t iINFO, const std::string& AValor) {
  VerificarCarregada();
  GravarLog("PW_iAddParam( " + PWINFOToString(iINFO) + ", " + ValorParaLog(iINFO, AValor) + " )");
  const int16_t r = Funcao<FnAddParam>(pAddParam)(iINFO, AnsiPGWeb(AValor).c_str());
  if (r == PWRET_OK) return;
  GravarLog("  " + PWRETToString(r));
  switch (r) {
    case PWRET_INVPARAM:
      Levantar("Valor " + ValorParaLog(iINFO, AValor) + " Inválido para parâmetro " + PWINFOToString(iINFO));
    case PWRET_NOTINST: Levantar("É necessário efetuar uma transação de Instalação");
    case PWRET_TRNNOTINIT: Levantar("Não foi iniciada uma Transação");
    case PWRET_DLLNOTINIT: Levantar("Biblioteca PGWebLib não foi inicializada");
    default: LevantarRecusa(r);
  }
}

void TOrvoTEFPGWebAPI::AdicionarParametro(const std::string& AKeyValueStr) {
  // A blank line adds nothing; any other line is "<information code>=<value>", never dropped
  // unsent: a line that is not is refused naming what stands for its code (its value, which may
  // be a secret, is not shown).
  if (rtl::Trim(AKeyValueStr).empty()) return;
  std::string chave, valor;
  if (!ParseKeyValue(AKeyValueStr, chave, valor))
    Levantar("ParametrosAdicionais: linha sem \"=\" entre o código de informação e o valor");
  const std::string codigo = rtl::Trim(chave);
  if (codigo.empty() || codigo.size() > 5 || foundation::FiltrarDigitos(codigo) != codigo || std::stol(codigo) > 0xFFFF)
    Levantar("ParametrosAdicionais: código de informação \"" + chave + "\" inválido");
  AdicionarParametro(static_cast<uint16_t>(std::stol(codigo)), valor);
}

bool TOrvoTEFPGWebAPI::ExecutarTransacao() {
  GravarLog("TOrvoTEFPGWebAPI.ExecutarTransacao");
  VerificarCarregada();
  fUltimoQRCode.clear();
  fUsouPinPad = false;
  int16_t r = PWRET_CANCEL;
  std::string erro;
  try {
    const std::string processo = rtl::Trim(ObterInfo(PWINFO_PROCESSMSG));
    if (!processo.empty()) ExibirMensagem(processo, TOrvoTEFPGWebAPITerminalMensagem::tmCliente, -1);
    r = PWRET_OK;
    std::vector<TPW_GetData> dados(kRegistrosDeCaptura);
    while (r == PWRET_OK || r == PWRET_NOTHING || r == PWRET_MOREDATA) {
      std::memset(dados.data(), 0, dados.size() * sizeof(TPW_GetData));
      int16_t n = kRegistrosDeCaptura - 1;
      GravarLog("PW_iExecTransac()");
      r = Funcao<FnExecTransac>(pExecTransac)(dados.data(), &n);
      GravarLog("  " + PWRETToString(r) + ", NumParams: " + std::to_string(n));
      if (r == PWRET_OK) break;
      if (r == PWRET_MOREDATA) {
        // The library cannot hand more records than the array holds.
        const uint16_t registros = static_cast<uint16_t>(std::clamp<int>(n, 0, kRegistrosDeCaptura));
        r = ObterDados(dados.data(), registros);
        if (r == PWRET_OK) r = PWRET_MOREDATA;
        else break;
      } else if (r == PWRET_NOTHING) {
        Esperar(300);
      }
    }
    if (!fUltimoQRCode.empty()) {
      fUltimoQRCode.clear();
      ExibirQRCode({});
    }
    switch (r) {
      case PWRET_OK: break;
      case PWRET_NOMANDATORY: erro = "Parâmetros obrigatórios não informados"; break;
      case PWRET_DLLNOTINIT: erro = "Biblioteca PGWebLib não foi inicializada"; break;
      case PWRET_NOTINST: erro = "É necessário efetuar uma transação de Instalação"; break;
      case PWRET_CANCEL: erro = ObterInfo(PWINFO_CNCDSPMSG); break;
      case PWRET_TRNNOTINIT: erro = "Não foi iniciada uma Transação"; break;
      default: erro = ObterUltimoRetorno(); break;
    }
  } catch (const std::exception& e) {
    erro = e.what();
  }

  auto fechar = [this, &r]() {
    ObterDadosDaTransacao();
    fDadosTransacao.SetValueInfo(PWINFO_RET, std::to_string(r));
    SetEmTransacao(false);
  };
  try {
    if (!rtl::Trim(erro).empty()) {
      ExibirMensagem(erro, TOrvoTEFPGWebAPITerminalMensagem::tmOperador, 5000);
      const std::string pinpad = ObterInfo(PWINFO_CNCPPMSG);
      if (!rtl::Trim(pinpad).empty()) {
        GravarLog("xPW_iPPDisplay( " + pinpad + " )");
        GravarLog("  " + PWRETToString(Funcao<FnTextoPGWeb>(pPPDisplay)(AnsiPGWeb(pinpad).c_str())));
      }
      if (r == PWRET_OK) r = PWRET_INVCALL;
      EstornarTransacaoEmAndamento();
    }
  } catch (...) {
    fechar();
    throw;
  }
  fechar();
  if (r == PWRET_FROMHOSTPENDTRN) TratarTransacaoPendente();
  return r == PWRET_OK;
}

void TOrvoTEFPGWebAPI::ObterDadosDaTransacao() {
  GravarLog("TOrvoTEFPGWebAPI.ObterDadosDaTransacao");
  VerificarCarregada();
  fDadosTransacao.Clear();
  std::vector<char> buffer(kTamanhoInfo + kMargemPGWeb, '\0');
  std::string ocioso;
  const auto getResult = Funcao<FnGetResult>(pGetResult);
  for (uint32_t c = 2; c <= 49040; ++c) {
    const uint16_t codigo = static_cast<uint16_t>(c);
    if (codigo == PWINFO_PPINFO || !PWINFOTemNome(codigo)) continue;
    std::fill(buffer.begin(), buffer.end(), '\0');
    if (getResult(codigo, buffer.data(), kTamanhoInfo) != PWRET_OK) continue;
    const std::string bytes(buffer.data(), strnlen(buffer.data(), kTamanhoInfo));
    const std::string v = foundation::EscaparBytes(bytes);
    GravarLog("  " + PWINFOToString(codigo) + "=" + ValorParaLog(codigo, v));
    fDadosTransacao.Add(std::to_string(codigo) + "=" + v);
    if (codigo == PWINFO_IDLEPROCTIME) ocioso = rtl::Trim(v);
  }
  if (!ocioso.empty()) AjustarTimerOcioso(ocioso);
}

void TOrvoTEFPGWebAPI::FinalizarTransacao(uint32_t Status, const std::string& pszReqNum,
                                          const std::string& pszLocRef, const std::string& pszExtRef,
                                          const std::string& pszVirtMerch, const std::string& pszAuthSyst) {
  VerificarCarregada();
  GravarLog("PW_iConfirmation( " + PWCNFToString(Status) + ", " + pszReqNum + ", " + pszLocRef + ", " + pszExtRef +
            ", " + pszVirtMerch + ", " + pszAuthSyst + " ) ");
  const int16_t r = Funcao<FnConfirmation>(pConfirmation)(Status, AnsiPGWeb(pszReqNum).c_str(), AnsiPGWeb(pszLocRef).c_str(),
                                                          AnsiPGWeb(pszExtRef).c_str(), AnsiPGWeb(pszVirtMerch).c_str(),
                                                          AnsiPGWeb(pszAuthSyst).c_str());
  GravarLog("  " + PWRETToString(r));
  if (r == PWRET_OK) return;
  if (r == PWRET_NOTINST) Levantar("É necessário efetuar uma transação de Instalação");
  if (r == PWRET_DLLNOTINIT) Levantar("Biblioteca PGWebLib não foi inicializada");
  if (r == PWRET_INVALIDTRN)
    Levantar("A transação informada para confirmação não existe ou já foi confirmada anteriormente");
  LevantarRecusa(r);
}

void TOrvoTEFPGWebAPI::EstornarTransacaoEmAndamento() {
  GravarLog("TOrvoTEFPGWebAPI.EstornarTransacaoEmAndamento");
  if (!fEmTransacao || rtl::Trim(ObterInfo(PWINFO_CNFREQ)) != "1") return;
  FinalizarTransacao(PWCNF_REV_ABORT, rtl::Trim(ObterInfo(PWINFO_REQNUM)), rtl::Trim(ObterInfo(PWINFO_AUTLOCREF)),
                     rtl::Trim(ObterInfo(PWINFO_AUTEXTREF)), rtl::Trim(ObterInfo(PWINFO_VIRTMERCH)),
                     rtl::Trim(ObterInfo(PWINFO_AUTHSYST)));
}

void TOrvoTEFPGWebAPI::TratarTransacaoPendente() {
  auto dado = [this](uint16_t c) {
    std::string v = foundation::DesescaparBytes(fDadosTransacao.ValueInfo(c));
    return v.empty() ? rtl::Trim(ObterInfo(c)) : v;
  };
  const std::string authSyst = dado(PWINFO_PNDAUTHSYST), virtMerch = dado(PWINFO_PNDVIRTMERCH),
                    reqNum = dado(PWINFO_PNDREQNUM), locRef = dado(PWINFO_PNDAUTLOCREF),
                    extRef = dado(PWINFO_PNDAUTEXTREF);
  uint32_t status = PWCNF_CNF_MANU_AUT;
  if (OnAvaliarTransacaoPendente)
    OnAvaliarTransacaoPendente(status, reqNum, locRef, extRef, virtMerch, authSyst);
  else if (!ConfirmarTransacoesPendentesNoHost)
    status = PWCNF_REV_MANU_AUT;
  if (status != 0) FinalizarTransacao(status, reqNum, locRef, extRef, virtMerch, authSyst);
}

int16_t TOrvoTEFPGWebAPI::AbortarTransacao() {
  VerificarCarregada();
  GravarLog("PW_iPPAbort");
  const int16_t r = Funcao<FnNadaPGWeb>(pPPAbort)();
  GravarLog("  " + PWRETToString(r));
  if (r == PWRET_OK) return PWRET_CANCEL;
  if (r == PWRET_DLLNOTINIT) Levantar("Biblioteca PGWebLib não foi inicializada");
  if (r == PWRET_PPCOMERR) Levantar("Falha na comunicação com o PIN-pad.");
  LevantarErro(ObterUltimoRetorno());
  return r;
}

void TOrvoTEFPGWebAPI::ObterOperacoes(uint8_t TipoOperacao, TArrPW_OperationsEx& Operacoes) {
  VerificarCarregada();
  if (!fVinculos.Vinculado(pGetOperationsEx)) return;
  GravarLog("xPW_iGetOperationsEx");
  int16_t n = 11;
  const int16_t r = Funcao<FnGetOperationsEx>(pGetOperationsEx)(TipoOperacao, Operacoes, &n,
                                                                static_cast<int16_t>(sizeof(TPW_OperationsEx)));
  GravarLog("  " + PWRETToString(r));
  if (r == PWRET_OK) return;
  if (r == PWRET_NOTINST) Levantar("É necessário efetuar uma transação de Instalação");
  if (r == PWRET_DLLNOTINIT) Levantar("Biblioteca PGWebLib não foi inicializada");
  LevantarRecusa(r);
}

// ---- Idle processing -------------------------------------------------------------------

void TOrvoTEFPGWebAPI::AjustarTimerOcioso(std::string ATempo) {
  const rtl::TDateTime agora = AgoraDoRelogio();
  if (ATempo.empty() && fTempoOcioso > agora) return;
  if (ATempo.empty()) ATempo = rtl::Trim(ObterInfo(PWINFO_IDLEPROCTIME));
  if (ATempo.empty()) return;
  // "YYMMDDhhnnss" in the current century.
  rtl::TDateTime momento = 0;
  const std::string d = foundation::FiltrarDigitos(ATempo);
  if (d.size() == 12 && d == ATempo) {
    uint16_t ano = 0, mes = 0, dia = 0;
    rtl::DecodeDate(agora, ano, mes, dia);
    auto n = [&d](size_t pos) { return static_cast<uint16_t>(std::stoi(d.substr(pos, 2))); };
    if (!rtl::TryEncodeDateTime(static_cast<uint16_t>(ano / 100 * 100 + n(0)), n(2), n(4), n(6), n(8), n(10), 0,
                                momento))
      momento = 0;
  }
  if (momento == 0) return;
  if (momento <= agora) {
    fTempoOcioso = momento;
    ProcessarOcioso();
    return;
  }
  if (momento != fTempoOcioso && fTimerOcioso) {
    fTimerOcioso->SetEnabled(false);
    const double ms = (momento - agora) * 86400000.0;
    fTimerOcioso->SetInterval(static_cast<int32_t>(std::clamp(ms, 1.0, 300000.0)));
    fTimerOcioso->SetEnabled(true);
  }
  fTempoOcioso = momento;
}

void TOrvoTEFPGWebAPI::ProcessarOcioso() {
  DesligarTimerOcioso();
  // Never inside a transaction: its close asks the library for the next moment again.
  if (!fInicializada || fEmTransacao) {
    fTempoOcioso = 0;
    return;
  }
  fTempoOcioso = 0;
  GravarLog("PW_iIdleProc");
  GravarLog("  " + PWRETToString(Funcao<FnNadaPGWeb>(pIdleProc)()));
}

// ---- Data capture ----------------------------------------------------------------------

namespace {

TOrvoTEFPGWebAPIDefinicaoCampo PWGetDataToDefinicaoCampo(const TPW_GetData& D) {
  TOrvoTEFPGWebAPIDefinicaoCampo c;
  c.Titulo = rtl::Trim(Campo(D.szPrompt));
  c.MascaraDeCaptura = rtl::Trim(Campo(D.szMascaraDeCaptura));
  c.TiposEntradaPermitidos = std::min<uint8_t>(D.bTiposEntradaPermitidos, 7);
  c.TamanhoMinimo = D.bTamanhoMinimo;
  c.TamanhoMaximo = D.bTamanhoMaximo;
  c.ValorMinimo = D.ulValorMinimo;
  c.ValorMaximo = D.ulValorMaximo;
  c.OcultarDadosDigitados = D.bOcultarDadosDigitados == 1;
  c.ValidacaoDado = D.bValidacaoDado > 6 ? 0 : D.bValidacaoDado;
  c.AceitaNulo = D.bAceitaNulo == 1;
  c.ValorInicial = rtl::Trim(Campo(D.szValorInicial));
  c.bTeclasDeAtalho = D.bTeclasDeAtalho == 1;
  c.MsgValidacao = rtl::Trim(Campo(D.szMsgValidacao));
  c.MsgConfirmacao = rtl::Trim(Campo(D.szMsgConfirmacao));
  c.MsgDadoMaior = rtl::Trim(Campo(D.szMsgDadoMaior));
  c.MsgDadoMenor = rtl::Trim(Campo(D.szMsgDadoMenor));
  c.TipoEntradaCodigoBarras = D.bTipoEntradaCodigoBarras;
  c.OmiteMsgAlerta = D.bOmiteMsgAlerta == 1;
  switch (D.wIdentificador) {
    case PWINFO_INSTALLMENTS: c.ValidacaoDado = 102; break;
    case PWINFO_AUTHMNGTUSER:
    case PWINFO_AUTHTECHUSER:
      c.ValidacaoDado = D.wIdentificador == PWINFO_AUTHMNGTUSER ? 100 : 101;
      c.TiposEntradaPermitidos = 7;
      c.OcultarDadosDigitados = true;
      if (c.Titulo.empty())
        c.Titulo = D.wIdentificador == PWINFO_AUTHMNGTUSER ? "INFORME A SENHA DO GERENTE" : "INFORME A SENHA TÉCNICA";
      break;
    default: break;
  }
  return c;
}

int NumeroDeOpcoes(const TPW_GetData& D) { return std::min<int>(D.bNumOpcoesMenu, 40); }

bool ValidarModulo10(const std::string& A) {
  if (A.empty() || foundation::FiltrarDigitos(A) != A) return false;
  foundation::TOrvoCalcDigito calc;
  calc.Documento = A.substr(0, A.size() - 1);
  calc.CalculoPadrao();
  calc.FormulaDigito = foundation::frModulo10;
  calc.Calcular();
  return calc.DigitoFinal() == A.back() - '0';
}

}  // namespace

void TOrvoTEFPGWebAPI::LogPWGetData(const TPW_GetData& D, uint16_t i) const {
  if (!OnGravarLog) return;
  auto m = [](const std::string& s) { return foundation::MostrarCaracteresDeControle(s); };
  auto n = [](auto v) { return std::to_string(static_cast<uint64_t>(v)); };
  std::string t = " PW_GetData: " + std::to_string(i);
  auto linha = [&t](const std::string& s) { t += "\r\n  " + s; };
  linha("wIdentificador: " + PWINFOToString(D.wIdentificador));
  linha("bTipoDeDado: " + PWDATToString(D.bTipoDeDado));
  linha("szPrompt: " + m(Campo(D.szPrompt)));
  linha("bNumOpcoesMenu: " + n(D.bNumOpcoesMenu));
  for (int k = 0; k < NumeroDeOpcoes(D); ++k) {
    linha("vszTextoMenu_" + std::to_string(k) + ": " + Campo(D.vszTextoMenu[k]));
    linha("vszValorMenu_" + std::to_string(k) + ": " + Campo(D.vszValorMenu[k]));
  }
  linha("szMascaraDeCaptura: " + Campo(D.szMascaraDeCaptura));
  linha("bTiposEntradaPermitidos: " + PWTYPToString(D.bTiposEntradaPermitidos));
  linha("bTamanhoMinimo: " + n(D.bTamanhoMinimo));
  linha("bTamanhoMaximo: " + n(D.bTamanhoMaximo));
  linha("ulValorMinimo: " + n(D.ulValorMinimo));
  linha("ulValorMaximo: " + n(D.ulValorMaximo));
  linha("bOcultarDadosDigitados: " + n(D.bOcultarDadosDigitados));
  linha("bValidacaoDado: " + PWVALToString(D.bValidacaoDado));
  linha("bAceitaNulo: " + n(D.bAceitaNulo));
  linha("szValorInicial: " + Campo(D.szValorInicial));
  linha("bTeclasDeAtalho: " + n(D.bTeclasDeAtalho));
  linha("szMsgValidacao: " + m(Campo(D.szMsgValidacao)));
  linha("szMsgConfirmacao: " + m(Campo(D.szMsgConfirmacao)));
  linha("szMsgDadoMaior: " + m(Campo(D.szMsgDadoMaior)));
  linha("szMsgDadoMenor: " + m(Campo(D.szMsgDadoMenor)));
  linha("bCapturarDataVencCartao: " + n(D.bCapturarDataVencCartao));
  linha("ulTipoEntradaCartao: " + n(D.ulTipoEntradaCartao));
  linha("bItemInicial: " + n(D.bItemInicial));
  linha("bNumeroCapturas: " + n(D.bNumeroCapturas));
  linha("szMsgPrevia: " + Campo(D.szMsgPrevia));
  linha("bTipoEntradaCodigoBarras: " + n(D.bTipoEntradaCodigoBarras));
  linha("bOmiteMsgAlerta: " + n(D.bOmiteMsgAlerta));
  linha("bIniciaPelaEsquerda: " + n(D.bIniciaPelaEsquerda));
  linha("bNotificarCancelamento: " + n(D.bNotificarCancelamento));
  linha("bAlinhaPelaDireita: " + n(D.bAlinhaPelaDireita));
  GravarLog(t);
}

int16_t TOrvoTEFPGWebAPI::ObterDados(TPW_GetData* ADados, uint16_t N) {
  GravarLog("TOrvoTEFPGWebAPI.ObterDados( " + std::to_string(N) + " )");
  int16_t r = PWRET_OK;
  for (uint16_t i = 0; r == PWRET_OK && i < N; ++i) {
    const TPW_GetData d = ADados[i];
    LogPWGetData(d, i);
    if (PreencherParametroAutomatico(d)) continue;
    const std::string previa = rtl::Trim(Campo(d.szMsgPrevia));
    if (!previa.empty()) ExibirMensagem(previa, TOrvoTEFPGWebAPITerminalMensagem::tmOperador, 5000);
    const int capturas = std::max<int>(1, d.bNumeroCapturas);
    for (int j = 1; r == PWRET_OK && j <= capturas; ++j) {
      GravarLog("   Loop:" + std::to_string(j) + ", TipoDeDado:" + PWDATToString(d.bTipoDeDado));
      using Op = TOrvoTEFPGWebAPIOperacaoPinPad;
      switch (d.bTipoDeDado) {
        case 0: break;
        case PWDAT_MENU: r = ObterDadoMenu(d); break;
        case PWDAT_TYPED:
        case PWDAT_USERAUTH: r = ObterDadoDigitado(d); break;
        case PWDAT_CARDINF: r = ObterDadoCartao(d, i); break;
        case PWDAT_PPENTRY: r = RealizarOperacaoPinPad(i, Op::ppGetData); break;
        case PWDAT_PPENCPIN: r = RealizarOperacaoPinPad(i, Op::ppGetPIN); break;
        case PWDAT_CARDOFF: r = RealizarOperacaoPinPad(i, Op::ppGoOnChip); break;
        case PWDAT_CARDONL: r = RealizarOperacaoPinPad(i, Op::ppFinishChip); break;
        case PWDAT_PPCONF: r = RealizarOperacaoPinPad(i, Op::ppConfirmData); break;
        case PWDAT_BARCODE: r = ObterDadoCodigoBarras(d); break;
        case PWDAT_PPREMCRD:
          if (fUsouPinPad) {
            ExibirMensagem("REMOVER O CARTAO", TOrvoTEFPGWebAPITerminalMensagem::tmTodas, -1);
            fUsouPinPad = false;
          }
          r = RealizarOperacaoPinPad(i, Op::ppRemoveCard);
          break;
        case PWDAT_PPGENCMD: r = RealizarOperacaoPinPad(i, Op::ppGenericCMD); break;
        case PWDAT_PPDATAPOSCNF: r = RealizarOperacaoPinPad(i, Op::ppDataConfirmation); break;
        case PWDAT_DSPCHECKOUT: r = ExibirNoCheckout(d, false); break;
        case PWDAT_TSTKEY: r = RealizarOperacaoPinPad(i, Op::ppTestKey); break;
        case PWDAT_DSPQRCODE: r = ExibirNoCheckout(d, true); break;
        default: Levantar("Não sei tratar Tipo de Dado: " + std::to_string(d.bTipoDeDado));
      }
    }
  }
  return r;
}

int16_t TOrvoTEFPGWebAPI::ExibirNoCheckout(const TPW_GetData& D, bool AQRCode) {
  if (AQRCode) {
    const std::string q = ObterInfo(PWINFO_AUTHPOSQRCODE);
    if (q != fUltimoQRCode) {
      fUltimoQRCode = q;
      ExibirQRCode(q);
    }
  }
  const std::string m = rtl::Trim(Campo(D.szPrompt));
  if (!m.empty()) ExibirMensagem(m, TOrvoTEFPGWebAPITerminalMensagem::tmCliente, -1);
  bool cancelar = false;
  AguardarPinPad(TOrvoTEFPGWebAPIOperacaoPinPad::ppLerQRCode, cancelar);
  if (cancelar) return AbortarTransacao();
  AdicionarParametro(D.wIdentificador, {});
  return PWRET_OK;
}

bool TOrvoTEFPGWebAPI::PreencherParametroAutomatico(const TPW_GetData& D) {
  if (D.bTipoDeDado != PWDAT_MENU && D.bTipoDeDado != PWDAT_TYPED && D.bTipoDeDado != PWDAT_USERAUTH) return false;
  const std::string nome = PWINFOToString(D.wIdentificador);
  std::string valor;
  const int linha = fParametrosAdicionais.IndexOfName(std::to_string(D.wIdentificador));
  if (linha >= 0) {
    std::string chave;
    if (!ParseKeyValue(fParametrosAdicionais[linha], chave, valor))
      Levantar("ParametrosAdicionais: Valor " + fParametrosAdicionais[linha] + " é inválido para " + nome);
  } else {
    switch (D.wIdentificador) {
      case PWINFO_POSID: valor = fPontoCaptura; break;
      case PWINFO_DESTTCPIP:
        if (!fEnderecoIP.empty()) {
          if (fPortaTCP.empty()) fPortaTCP = "17502";
          valor = fEnderecoIP + ":" + fPortaTCP;
        }
        break;
      case PWINFO_MERCHCNPJCPF: valor = foundation::FiltrarDigitos(fCNPJEstabelecimento); break;
      case PWINFO_MERCHNAMEPDC: valor = fNomeEstabelecimento; break;
      case PWINFO_USINGPINPAD: valor = PortaPinPad >= 0 ? "1" : "0"; break;
      case PWINFO_PPCOMMPORT: valor = std::to_string(PortaPinPad); break;
      default: break;
    }
  }
  if (valor.empty()) return false;
  GravarLog("  ParametrosAdicionais");
  const int opcoes = NumeroDeOpcoes(D);
  if (opcoes > 0) {
    bool achou = false;
    for (int k = 0; k < opcoes && !achou; ++k) achou = Campo(D.vszValorMenu[k]) == valor;
    if (!achou) Levantar("ParametrosAdicionais: Valor " + valor + " é inválido para " + nome);
  }
  AdicionarParametro(D.wIdentificador, valor);
  return true;
}

int16_t TOrvoTEFPGWebAPI::ObterDadoMenu(const TPW_GetData& D) {
  rtl::TStringList opcoes;
  const int n = NumeroDeOpcoes(D);
  for (int k = 0; k < n; ++k) {
    std::string texto = rtl::Trim(Campo(D.vszTextoMenu[k]));
    if (D.bTeclasDeAtalho == 1) texto = std::to_string(k + 1) + " - " + texto;
    opcoes.Add(texto);
  }
  int32_t item = D.bItemInicial;
  bool cancelado = false;
  const std::string titulo = rtl::Trim(Campo(D.szPrompt));
  GravarLog("  OnExibeMenu( " + titulo + " )", true);
  OnExibeMenu(titulo, opcoes, item, cancelado);
  GravarLog("    Resposta: " + std::to_string(item) + ", Cancelado: " + SimNao(cancelado));
  if (cancelado || item < 0 || item >= n) return PWRET_CANCEL;
  AdicionarParametro(D.wIdentificador, Campo(D.vszValorMenu[item]));
  return PWRET_OK;
}

namespace {

// The message of a refused answer: the record's own, or ours when the record brings none (an
// empty message would read as a valid answer).
std::string Recusa(std::string_view AMensagem, std::string_view APadrao) {
  std::string mensagem = rtl::Trim(AMensagem);
  return mensagem.empty() ? std::string(APadrao) : mensagem;
}

constexpr std::string_view kValorInvalido = "Valor digitado inválido";

}  // namespace

std::string TOrvoTEFPGWebAPI::ValidarRespostaCampo(std::string& AResposta,
                                                   const TOrvoTEFPGWebAPIDefinicaoCampo& ADefinicaoCampo) const {
  bool valido = true;
  const uint8_t v = ADefinicaoCampo.ValidacaoDado;
  if (v >= PWVAL_Modulo10 && v <= PWVAL_DDMMAA) {
    AResposta = foundation::FiltrarDigitos(AResposta);
    switch (v) {
      case PWVAL_Modulo10: valido = ValidarModulo10(AResposta); break;
      case PWVAL_CPF_CNPJ: valido = foundation::ErroDoCNPJouCPF(AResposta).empty(); break;
      case PWVAL_MMAA: valido = foundation::DataMMAAValida(AResposta); break;
      default: valido = foundation::DataDDMMAAValida(AResposta); break;
    }
  } else {
    valido = !(v == PWVAL_NaoVazio && AResposta.empty());
    if (valido && ADefinicaoCampo.TiposEntradaPermitidos == PWTYP_Numerico) {
      // A numeric field takes digits only: any other text is refused, never compared as -1
      // against the limits (nor sent when the record sets none). A blank answer is below any
      // minimum.
      const std::string texto = rtl::Trim(AResposta);
      if (!texto.empty() && (foundation::FiltrarDigitos(texto) != texto || texto.size() > 18))
        return ADefinicaoCampo.OcultarDadosDigitados
                   ? std::string("Valor digitado não é um número")
                   : "Valor digitado não é um número: \"" + texto + "\"";
      const int64_t numero = texto.empty() ? -1 : std::stoll(texto);
      if (ADefinicaoCampo.ValorMaximo != 0 && numero > static_cast<int64_t>(ADefinicaoCampo.ValorMaximo))
        return Recusa(ADefinicaoCampo.MsgDadoMaior, kValorInvalido);
      if (ADefinicaoCampo.ValorMinimo != 0 && numero < static_cast<int64_t>(ADefinicaoCampo.ValorMinimo))
        return Recusa(ADefinicaoCampo.MsgDadoMenor, kValorInvalido);
    }
  }
  return valido ? std::string() : Recusa(ADefinicaoCampo.MsgValidacao, kValorInvalido);
}

bool TOrvoTEFPGWebAPI::ObterCampo(const TPW_GetData& D, std::string& Resposta) {
  TOrvoTEFPGWebAPIDefinicaoCampo def = PWGetDataToDefinicaoCampo(D);
  const bool oculto = def.OcultarDadosDigitados || D.wIdentificador == PWINFO_CARDFULLPAN ||
                      ValorSecreto(D.wIdentificador);
  if (def.OcultarDadosDigitados) fCodigosOcultos.push_back(D.wIdentificador);
  Resposta = def.ValorInicial;
  std::string primeira;
  bool validado = false, cancelado = false;
  do {
    validado = false;
    cancelado = false;
    GravarLog("  OnObtemCampo");
    OnObtemCampo(def, Resposta, validado, cancelado);
    GravarLog("    Resposta: " + (oculto ? std::string(Resposta.size(), '*') : Resposta) +
              ", Valido: " + SimNao(validado) + ", Cancelado: " + SimNao(cancelado));
    if (validado || cancelado) break;
    Resposta = rtl::Trim(Resposta);
    std::string erro;
    if (def.ValidacaoDado == PWVAL_DuplaDigitacao) {
      if (primeira.empty()) {
        primeira = Resposta;
        def.Titulo = rtl::Trim(Campo(D.szMsgConfirmacao));
        Resposta = def.ValorInicial;
        continue;
      }
      if (Resposta != primeira) erro = Recusa(def.MsgValidacao, "Os valores digitados não conferem");
    } else {
      erro = ValidarRespostaCampo(Resposta, def);
    }
    validado = erro.empty();
    if (!validado && !def.OmiteMsgAlerta) ExibirMensagem(erro, TOrvoTEFPGWebAPITerminalMensagem::tmOperador, 5000);
  } while (!validado && !cancelado);
  return !cancelado;
}

int16_t TOrvoTEFPGWebAPI::ObterDadoDigitado(const TPW_GetData& D) {
  std::string resposta;
  if (!ObterCampo(D, resposta)) return PWRET_CANCEL;
  if (D.wIdentificador == PWINFO_MERCHCNPJCPF) resposta = foundation::FiltrarDigitos(resposta);
  AdicionarParametro(D.wIdentificador, resposta);
  return PWRET_OK;
}

int16_t TOrvoTEFPGWebAPI::ObterDadoCodigoBarras(const TPW_GetData& D) {
  std::string resposta;
  if (!ObterCampo(D, resposta)) return PWRET_CANCEL;
  AdicionarParametro(PWINFO_BARCODE, resposta);
  AdicionarParametro(PWINFO_BARCODENTMODE, std::to_string(D.bTipoEntradaCodigoBarras));
  return PWRET_OK;
}

int16_t TOrvoTEFPGWebAPI::ObterDadoCartao(const TPW_GetData& D, uint16_t i) {
  int16_t r = PWRET_CANCEL;
  if (D.ulTipoEntradaCartao == 1) return ObterDadoCartaoDigitado(D);
  r = RealizarOperacaoPinPad(i, TOrvoTEFPGWebAPIOperacaoPinPad::ppGetCard);
  const bool digitar = r == PWRET_FALLBACK ||
                       (D.ulTipoEntradaCartao != 2 && PerguntarCartaoDigitadoAposCancelarLeitura && r == PWRET_CANCEL);
  return digitar ? ObterDadoCartaoDigitado(D) : r;
}

int16_t TOrvoTEFPGWebAPI::ObterDadoCartaoDigitado(const TPW_GetData& D) {
  TPW_GetData copia = D;
  if (copia.bTiposEntradaPermitidos == 0) copia.bTiposEntradaPermitidos = PWTYP_Numerico;
  std::string resposta;
  if (!ObterCampo(copia, resposta)) return PWRET_CANCEL;
  AdicionarParametro(PWINFO_CARDFULLPAN, resposta);
  if (copia.bCapturarDataVencCartao != 0) return PWRET_OK;
  CopiarCampo(copia.szPrompt, "VENCIMENTO CARTAO");
  CopiarCampo(copia.szMascaraDeCaptura, "@@/@@");
  copia.bValidacaoDado = PWVAL_MMAA;
  CopiarCampo(copia.szValorInicial, "");
  if (!ObterCampo(copia, resposta)) return PWRET_CANCEL;
  AdicionarParametro(PWINFO_CARDEXPDATE, resposta);
  return PWRET_OK;
}

int16_t TOrvoTEFPGWebAPI::RealizarOperacaoPinPad(uint16_t i, TOrvoTEFPGWebAPIOperacaoPinPad Op) {
  using O = TOrvoTEFPGWebAPIOperacaoPinPad;
  fUsouPinPad = true;
  int16_t r = PWRET_CANCEL;
  size_t ponto = 0;
  switch (Op) {
    case O::ppGetCard: ponto = pPPGetCard; break;
    case O::ppGetPIN: ponto = pPPGetPIN; break;
    case O::ppGetData: ponto = pPPGetData; break;
    case O::ppGoOnChip: ponto = pPPGoOnChip; break;
    case O::ppFinishChip: ponto = pPPFinishChip; break;
    case O::ppConfirmData: ponto = pPPConfirmData; break;
    case O::ppGenericCMD: ponto = pPPGenericCMD; break;
    case O::ppDataConfirmation: ponto = pPPDataConfirmation; break;
    case O::ppTestKey: ponto = pPPTestKey; break;
    case O::ppRemoveCard: ponto = pPPRemoveCard; break;
    default: Levantar("Parâmetros obrigatórios não informados");
  }
  if (ponto == pPPRemoveCard) {
    GravarLog("PW_iPPRemoveCard");
    r = Funcao<FnNadaPGWeb>(pPPRemoveCard)();
  } else if (fVinculos.Vinculado(ponto)) {
    GravarLog(std::string(NomeDoPonto(ponto)) + "( " + std::to_string(i) + " )");
    r = Funcao<FnIndice>(ponto)(i);
  }
  if (r == PWRET_INVPARAM) Levantar("O valor de uiIndex informado não corresponde a uma captura de dados deste tipo.");
  if (r == PWRET_DLLNOTINIT) Levantar("Biblioteca PGWebLib não foi inicializada");
  if (r != PWRET_OK) {
    LevantarErro(ObterUltimoRetorno());
    return r;
  }
  return AguardarOperacaoPinPad(Op);
}

int16_t TOrvoTEFPGWebAPI::AguardarOperacaoPinPad(TOrvoTEFPGWebAPIOperacaoPinPad Op) {
  bool cancelar = false;
  std::vector<char> buffer(512 + kMargemPGWeb, '\0');
  int16_t r = PWRET_CANCEL;
  const auto eventLoop = Funcao<FnBufferPGWeb>(pPPEventLoop);
  while (!cancelar) {
    std::fill(buffer.begin(), buffer.end(), '\0');
    GravarLog("PW_iPPEventLoop");
    r = eventLoop(buffer.data(), 512);
    GravarLog("  " + PWRETToString(r));
    if (r == PWRET_OK || r == PWRET_CANCEL || r == PWRET_TIMEOUT || r == PWRET_FALLBACK) return r;
    switch (r) {
      case PWRET_DISPLAY:
        ExibirMensagem(TextoDoBufferPGWeb(buffer, 512), TOrvoTEFPGWebAPITerminalMensagem::tmTodas, -1);
        break;
      case PWRET_NOTHING: Esperar(300); break;
      case PWRET_INVCALL: Levantar("Não há captura de dados no PIN-pad em curso.");
      case PWRET_DLLNOTINIT: Levantar("Biblioteca PGWebLib não foi inicializada");
      case PWRET_PPCOMERR: Levantar("Falha na comunicação com o PIN-pad.");
      default: LevantarErro(ObterUltimoRetorno()); break;
    }
    AguardarPinPad(Op, cancelar);
  }
  return AbortarTransacao();
}

// ---- PIN-pad services ------------------------------------------------------------------

uint8_t TOrvoTEFPGWebAPI::VerificarPresencaPinPad() {
  VerificarCarregada();
  VerificarVinculado(pPPCommTest);
  std::vector<char> buffer(512 + kMargemPGWeb, '\0');
  while (true) {
    uint8_t porta = 0;
    std::fill(buffer.begin(), buffer.end(), '\0');
    GravarLog("PW_iPPCommTest");
    const int16_t r = Funcao<FnCommTest>(pPPCommTest)(buffer.data(), 512, &porta);
    const std::string texto = TextoDoBufferPGWeb(buffer, 512);
    GravarLog("  " + PWRETToString(r) + ", " + texto + ", " + std::to_string(porta));
    if (r == PWRET_OK) return porta;
    if (r == PWRET_NOTHING) {
      ExibirMensagem(texto, TOrvoTEFPGWebAPITerminalMensagem::tmOperador, -1);
      continue;
    }
    if (r == PWRET_INVPARAM) Levantar("O valor de uiIndex informado não corresponde a uma captura de dados deste tipo.");
    if (r == PWRET_DLLNOTINIT) Levantar("Biblioteca PGWebLib não foi inicializada");
    LevantarErro(ObterUltimoRetorno());
    return 0;
  }
}

void TOrvoTEFPGWebAPI::ExibirMensagemPinPad(const std::string& MsgPinPad) {
  VerificarCarregada();
  std::string texto = MsgPinPad;
  std::replace(texto.begin(), texto.end(), '|', '\r');
  GravarLog("PW_iPPDisplay( " + texto + " )");
  const int16_t r = Funcao<FnTextoPGWeb>(pPPDisplay)(AnsiPGWeb(texto).c_str());
  GravarLog("  " + PWRETToString(r));
  if (r != PWRET_OK) LevantarRecusa(r);
}

std::string TOrvoTEFPGWebAPI::ObterDadoPinPad(uint16_t iMessageId, uint8_t MinLen, uint8_t MaxLen, int16_t TimeOutSec) {
  VerificarCarregada();
  GravarLog("PW_iPPGetUserData( " + PWDPINToString(iMessageId) + ", " + std::to_string(MinLen) + ", " +
            std::to_string(MaxLen) + ", " + std::to_string(TimeOutSec) + " )");
  const size_t tamanho = std::max<size_t>(50, size_t{MaxLen} + 1);
  std::vector<char> buffer(tamanho + kMargemPGWeb, '\0');
  const int16_t r = Funcao<FnGetUserData>(pPPGetUserData)(iMessageId, MinLen, MaxLen, TimeOutSec, buffer.data());
  GravarLog("  " + PWRETToString(r));
  switch (r) {
    case PWRET_OK: {
      const std::string v = TextoDoBufferPGWeb(buffer, tamanho);
      GravarLog("  " + v, true);
      return v;
    }
    case PWRET_CANCEL:
    case PWRET_TIMEOUT:
    case PWRET_PPS_CANCEL:
    case PWRET_PPS_TIMEOUT:
    case PWRET_PPS_CANCEL2:
    case PWRET_PPS_TIMEOUT2: return {};
    case PWRET_NOTINST: Levantar("É necessário efetuar uma transação de Instalação");
    case PWRET_INVCALL: Levantar("Não é possível capturar dados em um PIN-pad não ABECS");
    case PWRET_DLLNOTINIT: Levantar("Biblioteca PGWebLib não foi inicializada");
    case PWRET_PPCOMERR: Levantar("Falha na comunicação com o PIN-pad.");
    default: LevantarErro(ObterUltimoRetorno()); return {};
  }
}

namespace {
// The common outcome of the image services.
void ConferirImagem(int16_t r, const std::function<void(const std::string&)>& levantar) {
  switch (r) {
    case PWRET_OK: return;
    case PWRET_INVPARAM: levantar("Parâmetro Inválido"); return;
    case PWRET_NOTINST: levantar("É necessário efetuar uma transação de Instalação"); return;
    case PWRET_DLLNOTINIT: levantar("Biblioteca PGWebLib não foi inicializada"); return;
    default: levantar(PWRETToString(r)); return;
  }
}
}  // namespace

void TOrvoTEFPGWebAPI::CarregarImagemPinPad(const std::string& PathImagem, const std::string& NomeImagem) {
  VerificarCarregada();
  GravarLog("TOrvoTEFPGWebAPI.CarregarImagemPinPad( " + PathImagem + ", " + NomeImagem + " )");
  const std::string p = rtl::Trim(PathImagem), n = rtl::Trim(NomeImagem);
  if (p.empty() || n.empty()) return;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) Levantar("Arquivo: " + p + " não encontrado");
  VerificarVinculado(pPPLoadImage);
  GravarLog("PW_iPPLoadImage( " + p + ", " + n + " )");
  const int16_t r = Funcao<FnDoisTextos>(pPPLoadImage)(AnsiPGWeb(p).c_str(), AnsiPGWeb(n).c_str());
  ConferirImagem(r, [this](const std::string& m) { Levantar(m); });
}

void TOrvoTEFPGWebAPI::ObterListaImagensPinPad(rtl::TStringList& ALista) {
  VerificarCarregada();
  GravarLog("TOrvoTEFPGWebAPI.ObterListaImagensPinPad()");
  VerificarVinculado(pPPListImages);
  std::vector<char> buffer(2048 + kMargemPGWeb, '\0');
  GravarLog("PW_iPPListImages( pszList, 2048 )");
  const int16_t r = Funcao<FnBufferPGWeb>(pPPListImages)(buffer.data(), 2048);
  const std::string texto = TextoDoBufferPGWeb(buffer, 2048);
  GravarLog("  Ret: " + PWRETToString(r) + ", pszList: " + texto);
  ConferirImagem(r, [this](const std::string& m) { Levantar(m); });
  ALista.Clear();
  for (size_t i = 0; i < texto.size(); i += 8) ALista.Add(texto.substr(i, 8));
}

void TOrvoTEFPGWebAPI::ApagarImagemPinPad(const std::string& NomeImagem) {
  VerificarCarregada();
  GravarLog("TOrvoTEFPGWebAPI.ApagarImagemPinPad( " + NomeImagem + " )");
  VerificarVinculado(pPPDeleteImage);
  const std::string n = rtl::Trim(NomeImagem);
  GravarLog("xPW_iPPDeleteImage( " + n + " )");
  ConferirImagem(Funcao<FnTextoPGWeb>(pPPDeleteImage)(AnsiPGWeb(n).c_str()), [this](const std::string& m) { Levantar(m); });
}

void TOrvoTEFPGWebAPI::ExibirImagemPinPad(const std::string& NomeImagem, int16_t TimeOutSec, bool AguardaTecla) {
  VerificarCarregada();
  const std::string n = rtl::Trim(NomeImagem);
  const std::string args = n + ", " + std::to_string(TimeOutSec) + ", " + SimNao(AguardaTecla);
  GravarLog("TOrvoTEFPGWebAPI.ExibirImagemPinPad( " + args + " )");
  VerificarVinculado(pPPDisplayLoadedImage);
  GravarLog("PW_iPPDisplayLoadedImage( " + args + " )");
  const int16_t r = Funcao<FnDisplayImage>(pPPDisplayLoadedImage)(AnsiPGWeb(n).c_str(), TimeOutSec, AguardaTecla ? 1 : 0);
  ConferirImagem(r, [this](const std::string& m) { Levantar(m); });
  fNomeImagemNoPinPad = n;
}

void TOrvoTEFPGWebAPI::DefinirMensagemPinPad(const std::string& AMensagem, const std::string& NomeImagem) {
  VerificarCarregada();
  const std::string m = rtl::Trim(AMensagem);
  std::string n = rtl::Trim(NomeImagem);
  if (!n.empty()) n = foundation::CompletarADireita(n, 8);
  GravarLog("TOrvoTEFPGWebAPI.DefinirMensagemPinPad( " + m + ", " + n + " )");
  VerificarVinculado(pPPSetIdleImage);
  GravarLog("PW_iPPSetIdleImage( " + m + ", " + n + " )");
  ConferirImagem(Funcao<FnDoisTextos>(pPPSetIdleImage)(AnsiPGWeb(m).c_str(), AnsiPGWeb(n).c_str()),
                 [this](const std::string& e) { Levantar(e); });
}

int32_t TOrvoTEFPGWebAPI::MenuPinPad(const std::string& Titulo, const rtl::TStringList& Opcoes, int32_t TimeOut) {
  VerificarCarregada();
  GravarLog("TOrvoTEFPGWebAPI.MenuPinPad( " + Titulo + " )");
  int32_t resultado = -1;
  if (Opcoes.Count() == 0) return resultado;
  for (size_t p : {pPPStartMenu, pPPAddMenuOption, pPPShowMenu, pPPEndMenu}) VerificarVinculado(p);
  const int16_t s = static_cast<int16_t>(TimeOut / 1000);
  const std::string titulo = rtl::Trim(Titulo);
  GravarLog("PW_iPPStartMenu( " + titulo + ", " + std::to_string(s) + " )");
  int16_t r = Funcao<FnStartMenu>(pPPStartMenu)(AnsiPGWeb(titulo).c_str(), s);
  GravarLog("  " + PWRETToString(r));
  for (int i = 0; r == PWRET_OK && i < Opcoes.Count(); ++i) {
    const std::string opcao = rtl::Trim(Opcoes[i]);
    GravarLog("PW_iPPAddMenuOption( " + opcao + " )");
    r = Funcao<FnTextoPGWeb>(pPPAddMenuOption)(AnsiPGWeb(opcao).c_str());
    GravarLog("  " + PWRETToString(r));
  }
  if (r == PWRET_OK) {
    int16_t sel = 0;
    GravarLog("PW_iPPShowMenu( 0 )");
    r = Funcao<FnShowMenu>(pPPShowMenu)(&sel);
    GravarLog("  " + PWRETToString(r) + ", piSelOption:" + std::to_string(sel));
    if (r == PWRET_OK) resultado = sel;
  }
  GravarLog("PW_iPPEndMenu");
  r = Funcao<FnNadaPGWeb>(pPPEndMenu)();
  GravarLog("  " + PWRETToString(r));
  switch (r) {
    case PWRET_OK: break;
    case PWRET_INVPARAM: Levantar("Parâmetro Inválido");
    case PWRET_NOTINST: Levantar("É necessário efetuar uma transação de Instalação");
    case PWRET_DLLNOTINIT: Levantar("Biblioteca PGWebLib não foi inicializada");
    case PWRET_CANCEL:
    case PWRET_TIMEOUT:
    case PWRET_PPS_CANCEL:
    case PWRET_PPS_TIMEOUT:
    case PWRET_PPS_CANCEL2:
    case PWRET_PPS_TIMEOUT2: resultado = -1; break;
    default: Levantar(PWRETToString(r));
  }
  return resultado;
}

}  // namespace orvo::tef
