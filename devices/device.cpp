// devices/device.cpp
#include "devices/device.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "devices/internal/port_drivers.h"
#include "foundation/util_filesio.h"
#include "platform/net/wait_interrupt.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::devices {
namespace {

// "COM" or "LPT" followed by a port number, in any case: the number, else 0.
int NumeroDaPorta(std::string_view porta, std::string_view prefixo) {
  if (porta.size() <= prefixo.size() || rtl::Utf8UpperCase(porta.substr(0, prefixo.size())) != prefixo) return 0;
  int numero = 0;
  for (char c : porta.substr(prefixo.size())) {
    if (!std::isdigit(static_cast<unsigned char>(c)) || numero > 100000) return 0;
    numero = numero * 10 + (c - '0');
  }
  return numero;
}

TOrvoDeviceType TipoDaPorta(const std::string& porta) {
  if (porta.empty()) return dtNenhum;
  const std::string upper = rtl::Utf8UpperCase(porta);
  if (NumeroDaPorta(porta, "COM") > 0) return dtSerial;
  if (NumeroDaPorta(porta, "LPT") > 0) return dtParallel;
  if (upper == "DLL") return dtHook;
  if (upper.starts_with("TCP:")) return dtTCP;
  if (upper.starts_with("RAW:")) return dtRawPrinter;
  if (upper == "USB" || upper.starts_with("USB:")) return dtUSB;
  if (upper.starts_with("BTH:") || upper.starts_with("BT:")) return dtBlueTooth;
  if (porta.starts_with("/dev/tty") || porta.starts_with("/dev/pts/") || porta.starts_with("/dev/serial/") ||
      porta.starts_with("/dev/rfcomm"))
    return dtSerial;
  return dtFile;
}

// Failures of opening that mean the port is not there or not for us: the Windows errors 2
// (no such port), 5 (access denied, also a port in use) and 13.
bool PortaAusente(int erro) {
  return erro == ENOENT || erro == ENXIO || erro == ENODEV || erro == EIO || erro == EACCES || erro == EBUSY;
}

// "/dev/ttyUSB10" after "/dev/ttyUSB9".
bool OrdemNatural(const std::string& a, const std::string& b) {
  auto split = [](const std::string& s) {
    size_t i = s.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
    return std::make_pair(s.substr(0, i), i < s.size() ? std::stoll(s.substr(i)) : -1LL);
  };
  return split(a) < split(b);
}

}  // namespace

const std::vector<std::string> cTAGS_CARACTER = {"<e>",  "</e>", "<a>",  "</a>", "<n>",  "</n>", "<s>",
                                                 "</s>", "<c>",  "</c>", "<i>",  "</i>", "</fn>"};
const std::vector<std::string> cTAGS_CARACTER_HELP = {
    "Liga Expandido",  "Desliga Expandido", "Liga Altura Dupla",  "Desliga Altura Dupla", "Liga Negrito",
    "Desliga Negrito", "Liga Sublinhado",   "Desliga Sublinhado", "Liga Condensado",      "Desliga Condensado",
    "Liga Italico",    "Desliga Italico",   "Fonte Normal"};
const std::vector<std::string> cTAGS_LINHAS = {"</linha_simples>", "</linha_dupla>", "</pular_linhas>"};
const std::vector<std::string> cTAGS_LINHAS_HELP = {"Imprime Linha Simples", "Imprime Linha Dupla",
                                                    "Pula N Linhas de acordo com propriedade do componente"};
const std::vector<std::string> cTAGS_ALINHAMENTO = {"<ad>", "<ae>", "<ce>"};
const std::vector<std::string> cTAGS_ALINHAMENTO_HELP = {"Texto Alinhado a Direita", "Texto Alinhado a Esquerda",
                                                         "Texto Centralizado"};
const std::vector<std::string> cTAGS_BARRAS = {
    "<ean8>", "<ean13>", "<std>",     "<inter>", "<code11>",   "<code39>",   "<code93>",   "<code128>",
    "<upca>", "<upce>",  "<codabar>", "<msi>",   "<code128a>", "<code128b>", "<code128c>", "<qrcode>"};
const std::vector<std::string> cTAGS_BARRAS_HELP = {
    "Cod.Barras EAN8 - 7 numeros e 1 dig.verificador",
    "Cod.Barras EAN13 - 12 numeros e 1 dig.verificador",
    "Cod.Barras \"Standard 2 of 5\" - apenas números, tamanho livre",
    "Cod.Barras \"Interleaved 2 of 5\" - apenas números, tamanho PAR",
    "Cod.Barras Code11 - apenas números, tamanho livre",
    "Cod.Barras Code39 - Aceita: 0..9,A..Z, ,$,%,*,+,-,.,/, tamanho livre",
    "Cod.Barras Code93 - Aceita: 0..9,A..Z,-,., ,$,/,+,%, tamanho livre",
    "Cod.Barras Code128 - Todos os caracteres ASCII, tamanho livre",
    "Cod.Barras UPCA - 11 numeros e 1 dig.verificador",
    "Cod.Barras UPCE - 11 numeros e 1 dig.verificador",
    "Cod.Barras CodaBar - Aceita: 0..9,A..D,a..d,$,+,-,.,/,:, tamanho livre",
    "Cod.Barra MSI - Apenas números, 1 dígito verificador",
    "Cod.Barras Code128 - Subtipo A",
    "Cod.Barras Code128 - Subtipo B (padrão) = <code128>",
    "Cod.Barras Code128 - Subtipo C (informar valores em BCD)",
    "Cod.Barras QrCode"};

std::string NomeParity(TOrvoSerialParity AValue) {
  static const char* const kNomes[] = {"pNone", "pOdd", "pEven", "pMark", "pSpace"};
  return kNomes[AValue];
}

std::string NomeStop(TOrvoSerialStop AValue) {
  static const char* const kNomes[] = {"s1", "s1eMeio", "s2"};
  return kNomes[AValue];
}

std::string NomeHandShake(TOrvoHandShake AValue) {
  static const char* const kNomes[] = {"hsNenhum", "hsXON_XOFF", "hsRTS_CTS", "hsDTR_DSR"};
  return kNomes[AValue];
}

namespace {

constexpr char kLetrasParity[] = {'N', 'O', 'E', 'M', 'S'};
const char* const kTextosStop[] = {"1", "1.5", "2"};
const char* const kTextosHandShake[] = {"Nenhum", "XON/XOFF", "RTS/CTS", "DTR/DSR"};

}  // namespace

// ---- TOrvoDevice ------------------------------------------------------------------------------

TOrvoDevice::TOrvoDevice(foundation::TOrvoComponent* AOwner) : foundation::TOrvoComponent(AOwner) {
  SetDefaultValues();
}

TOrvoDevice::~TOrvoDevice() {
  AvisarRemocao();
  if (FAtivo) {
    try {
      Desativar();
    } catch (...) {
      // A raw job that cannot be handed over any more is lost with the device.
    }
  }
}

void TOrvoDevice::GravaLog(const std::string& linha) const {
  if (ArqLOG.empty()) return;
  foundation::GravarLinhaDeLog(ArqLOG, rtl::FormatDateTime("dd/mm hh:nn:ss:zzz", rtl::Now()) + " " + linha, false);
}

void TOrvoDevice::DoException(const std::string& mensagem) const {
  GravaLog("ERRO: " + mensagem);
  throw foundation::EOrvoException(mensagem);
}

internal::PortDriver& TOrvoDevice::Driver() const {
  auto& driver = FDrivers[FDeviceType];
  if (!driver) driver = internal::MakePortDriver(FDeviceType, const_cast<TOrvoDevice&>(*this));
  return *driver;
}

void TOrvoDevice::ExigirAtivo() const {
  if (!FAtivo) DoException("Dispositivo não está ativo: " + (FPorta.empty() ? std::string("(sem porta)") : FPorta));
}

void TOrvoDevice::SetPorta(const std::string& AValue) {
  std::string porta = rtl::Trim(AValue);
  if (NumeroDaPorta(porta, "COM") > 0 || NumeroDaPorta(porta, "LPT") > 0) porta = rtl::Utf8UpperCase(porta);
  if (porta == FPorta) return;
  if (FAtivo) DoException(kMsgPortaAtiva);
  FPorta = porta;
  FDeviceType = TipoDaPorta(porta);
}

std::string TOrvoDevice::CaminhoDaPorta() const {
  if (auto it = MapaPortas.find(FPorta); it != MapaPortas.end()) return it->second;
  if (const int com = NumeroDaPorta(FPorta, "COM"); com > 0) return "/dev/ttyS" + std::to_string(com - 1);
  if (const int lpt = NumeroDaPorta(FPorta, "LPT"); lpt > 0) return "/dev/usb/lp" + std::to_string(lpt - 1);
  return FPorta;
}

void TOrvoDevice::SetDefaultValues() {
  FSerialSettings = net::SerialSettings{};
  FStop = s1;
  FHandShake = hsNenhum;
  if (FAtivo && IsSerialPort()) ConfigurarSerial();
}

void TOrvoDevice::ConfigurarSerial() {
  if (!FAtivo || !IsSerialPort()) return;
  if (!FSerial.Configure(FSerialSettings))
    DoException("Erro configurando a porta " + FPorta + ": " + FSerial.LastErrorDesc());
  if (FHandShake == hsDTR_DSR) FSerial.SetDTR(true);
}

void TOrvoDevice::Ativar() {
  if (FAtivo) return;
  if (FPorta.empty()) DoException(kMsgPortaNaoDefinida);
  GravaLog("Ativar - " + DeviceToString());
  Driver().Open();
  FAtivo = true;
}

void TOrvoDevice::Desativar() {
  if (!FAtivo) return;
  GravaLog("Desativar");
  FAtivo = false;
  Driver().Close();
}

int32_t TOrvoDevice::TimeOut() const { return std::max<int32_t>(1, FTimeOutMs / 1000); }

void TOrvoDevice::SetTimeOut(int32_t AValue) { FTimeOutMs = (AValue < 2 ? 1 : AValue) * 1000; }

bool TOrvoDevice::EmLinha(int32_t ATimeOut) {
  GravaLog("EmLinha(" + std::to_string(ATimeOut) + ")");
  const int ms = (ATimeOut < 2 ? 1 : ATimeOut) * 1000;
  const bool resposta = FAtivo && Driver().OnLine(ms);
  GravaLog(std::string("  ") + (resposta ? "True" : "False"));
  return resposta;
}

void TOrvoDevice::ExigirSemParada() const {
  if (!rtl::WaitsInterrupted()) return;
  std::string mensagem = kMsgEsperaPortaInterrompida;
  mensagem.replace(mensagem.find("%s"), 2, FPorta.empty() ? std::string("(sem porta)") : FPorta);
  if (OnEsperaInterrompida) {
    // The owner raises its own error: the stop is logged before it.
    GravaLog("ERRO: " + mensagem);
    OnEsperaInterrompida();
  }
  DoException(mensagem);
}

void TOrvoDevice::EnviaString(const std::string& AString) {
  ExigirAtivo();
  // The program is ending: a pause or a wait of the caller cut short by the stop is not followed
  // by more bytes to the device (nor logged as sent).
  ExigirSemParada();
  GravaLog("TX -> " + foundation::MostrarCaracteresDeControle(AString));
  Driver().Send(AString);
}

std::string TOrvoDevice::LeString(int32_t ATimeOutMilissegundos, int32_t NumBytes, const std::string& Terminador) {
  const int ms = ATimeOutMilissegundos <= 0 ? FTimeOutMs : ATimeOutMilissegundos;
  GravaLog("LeString(" + std::to_string(ms) + ", " + std::to_string(NumBytes) + ", " +
           foundation::MostrarCaracteresDeControle(Terminador) + ")");
  ExigirAtivo();
  std::string lido = Driver().Read(ms, NumBytes, Terminador);
  GravaLog("RX <- " + foundation::MostrarCaracteresDeControle(lido));
  return lido;
}

uint8_t TOrvoDevice::LeByte(int32_t ATimeOutMilissegundos) {
  const int ms = ATimeOutMilissegundos <= 0 ? FTimeOutMs : ATimeOutMilissegundos;
  GravaLog("LeByte(" + std::to_string(ms) + ")");
  ExigirAtivo();
  const std::string lido = Driver().Read(ms, 1, "");
  if (lido.empty()) DoException("Nenhum byte recebido da porta " + FPorta);
  GravaLog("RX <- " + foundation::MostrarCaracteresDeControle(lido));
  return static_cast<uint8_t>(lido[0]);
}

void TOrvoDevice::Limpar() {
  GravaLog("Limpar");
  if (FAtivo) Driver().Purge();
}

std::string TOrvoDevice::DeviceToString() const { return IsSerialPort() ? FPorta + " " + ParamsString() : FPorta; }

void TOrvoDevice::AcharPortasSeriais(rtl::TStringList& AStringList, int32_t UltimaPorta) {
  GravaLog("AcharPortasSeriais(" + std::to_string(UltimaPorta) + ")");
  auto provar = [this](const std::string& caminho) {
    return ProvarPorta ? ProvarPorta(caminho) : net::SerialPort::Probe(caminho);
  };
  std::vector<std::string> caminhos_listados;
  for (int32_t n = 1; n <= UltimaPorta; ++n) {
    const std::string nome = "COM" + std::to_string(n);
    try {
      auto it = MapaPortas.find(nome);
      const std::string caminho = it != MapaPortas.end() ? it->second : "/dev/ttyS" + std::to_string(n - 1);
      if (PortaAusente(provar(caminho))) continue;
      AStringList.Add(nome);
      caminhos_listados.push_back(caminho);
    } catch (const std::exception&) {
      // One port that fails does not end the search.
    }
  }
  // USB serial adapters have no COM number here: their paths are offered as they are.
  std::vector<std::string> adaptadores;
  std::error_code ec;
  for (const auto& entrada : std::filesystem::directory_iterator("/dev", ec)) {
    const std::string nome = entrada.path().filename().string();
    if (nome.starts_with("ttyUSB") || nome.starts_with("ttyACM")) adaptadores.push_back(entrada.path().string());
  }
  std::sort(adaptadores.begin(), adaptadores.end(), OrdemNatural);
  for (const std::string& caminho : adaptadores) {
    if (std::find(caminhos_listados.begin(), caminhos_listados.end(), caminho) != caminhos_listados.end()) continue;
    try {
      if (provar(caminho) == 0) AStringList.Add(caminho);
    } catch (const std::exception&) {
    }
  }
}

void TOrvoDevice::SetBaud(int32_t AValue) {
  if (AValue == FSerialSettings.baud) return;
  GravaLog("SetBaud(" + std::to_string(AValue) + ")");
  if (AValue < 50 || AValue > 4000000) DoException(kMsgFaixaBaud);
  FSerialSettings.baud = AValue;
  ConfigurarSerial();
}

void TOrvoDevice::SetData(int32_t AValue) {
  if (AValue == FSerialSettings.data_bits) return;
  GravaLog("SetData(" + std::to_string(AValue) + ")");
  if (AValue < 5 || AValue > 8) DoException(kMsgFaixaData);
  FSerialSettings.data_bits = AValue;
  ConfigurarSerial();
}

TOrvoSerialParity TOrvoDevice::Parity() const {
  const auto* fim = std::end(kLetrasParity);
  const auto* it = std::find(std::begin(kLetrasParity), fim, FSerialSettings.parity);
  return it == fim ? pNone : static_cast<TOrvoSerialParity>(it - std::begin(kLetrasParity));
}

void TOrvoDevice::SetParity(TOrvoSerialParity AValue) {
  if (AValue < pNone || AValue > pSpace) AValue = pNone;
  if (AValue == Parity()) return;
  GravaLog("SetParity(" + NomeParity(AValue) + ")");
  FSerialSettings.parity = kLetrasParity[AValue];
  ConfigurarSerial();
}

void TOrvoDevice::SetStop(TOrvoSerialStop AValue) {
  if (AValue != s1eMeio && AValue != s2) AValue = s1;
  if (AValue == FStop) return;
  GravaLog("SetStop(" + NomeStop(AValue) + ")");
  FStop = AValue;
  FSerialSettings.stop_bits = AValue == s1 ? 1 : AValue == s2 ? 2 : 15;
  ConfigurarSerial();
}

void TOrvoDevice::SetHandShake(TOrvoHandShake AValue) {
  if (AValue < hsNenhum || AValue > hsDTR_DSR) AValue = hsNenhum;
  if (AValue == FHandShake) return;
  GravaLog("SetHandShake(" + NomeHandShake(AValue) + ")");
  FSerialSettings.hard_flow = AValue == hsRTS_CTS;
  FSerialSettings.soft_flow = AValue == hsXON_XOFF;
  FHandShake = AValue;
  ConfigurarSerial();
}

void TOrvoDevice::SetHardFlow(bool AValue) {
  if (AValue == FSerialSettings.hard_flow) return;
  GravaLog(std::string("SetHardFlow(") + (AValue ? "True" : "False") + ")");
  FSerialSettings.hard_flow = AValue;
  ConfigurarSerial();
}

void TOrvoDevice::SetSoftFlow(bool AValue) {
  if (AValue == FSerialSettings.soft_flow) return;
  GravaLog(std::string("SetSoftFlow(") + (AValue ? "True" : "False") + ")");
  FSerialSettings.soft_flow = AValue;
  ConfigurarSerial();
}

std::string TOrvoDevice::ParamsString() const {
  return "BAUD=" + std::to_string(Baud()) + " DATA=" + std::to_string(Data()) +
         " PARITY=" + std::string(1, kLetrasParity[Parity()]) + " STOP=" + kTextosStop[FStop] +
         " HANDSHAKE=" + kTextosHandShake[FHandShake];
}

void TOrvoDevice::SetParamsString(const std::string& AValue) {
  size_t pos = 0;
  while (pos < AValue.size()) {
    const size_t fim = std::min(AValue.find(' ', pos), AValue.size());
    const std::string item = AValue.substr(pos, fim - pos);
    pos = fim + 1;
    const size_t igual = item.find('=');
    if (igual == std::string::npos) continue;
    const std::string chave = rtl::Utf8UpperCase(item.substr(0, igual));
    const std::string valor = rtl::Utf8UpperCase(item.substr(igual + 1));
    if (chave == "BAUD" || chave == "DATA") {
      int32_t numero = 0;
      try {
        size_t usado = 0;
        numero = std::stoi(valor, &usado);
        if (usado != valor.size()) numero = -1;
      } catch (const std::exception&) {
        numero = -1;
      }
      chave == "BAUD" ? SetBaud(numero) : SetData(numero);
    } else if (chave == "PARITY" && valor.size() == 1) {
      for (int i = 0; i <= pSpace; ++i)
        if (kLetrasParity[i] == valor[0]) SetParity(static_cast<TOrvoSerialParity>(i));
    } else if (chave == "STOP") {
      SetStop(valor == "2" ? s2 : valor == "1.5" || valor == "1,5" ? s1eMeio : s1);
    } else if (chave == "HANDSHAKE") {
      for (int i = 0; i <= hsDTR_DSR; ++i) {
        const auto hs = static_cast<TOrvoHandShake>(i);
        if (valor == rtl::Utf8UpperCase(kTextosHandShake[i]) || valor == rtl::Utf8UpperCase(NomeHandShake(hs)))
          SetHandShake(hs);
      }
    }
  }
}

// ---- TOrvoTagProcessor ------------------------------------------------------------------------

void TOrvoTagProcessor::AddTags(const std::vector<std::string>& ArrayTags,
                                const std::vector<std::string>& ArrayHelpTags, bool IsBlocoDeTags) {
  for (size_t i = 0; i < ArrayTags.size(); ++i)
    FTags.push_back({ArrayTags[i], i < ArrayHelpTags.size() ? ArrayHelpTags[i] : std::string(), IsBlocoDeTags});
}

const TOrvoTag* TOrvoTagProcessor::Achar(std::string_view nome) const {
  for (const TOrvoTag& tag : FTags)
    if (tag.Nome == nome) return &tag;
  return nullptr;
}

std::string TOrvoTagProcessor::DecodificarTagsFormatacao(const std::string& AString) const {
  if (!TraduzirTags) return AString;
  static constexpr std::string_view kIgnorar = "<ignorar_tags>";
  static constexpr std::string_view kFimIgnorar = "</ignorar_tags>";
  std::string saida;
  saida.reserve(AString.size());
  size_t i = 0;
  while (i < AString.size()) {
    const size_t abre = AString.find('<', i);
    if (abre == std::string::npos) {
      saida.append(AString, i);
      break;
    }
    saida.append(AString, i, abre - i);
    if (AString.compare(abre, kIgnorar.size(), kIgnorar) == 0) {
      const size_t inicio = abre + kIgnorar.size();
      const size_t fim = std::min(AString.find(kFimIgnorar, inicio), AString.size());
      saida.append(AString, inicio, fim - inicio);
      i = fim == AString.size() ? fim : fim + kFimIgnorar.size();
      continue;
    }
    const size_t fecha = AString.find('>', abre + 1);
    const TOrvoTag* tag =
        fecha == std::string::npos ? nullptr : Achar(std::string_view(AString).substr(abre, fecha - abre + 1));
    if (!tag) {
      saida += '<';
      i = abre + 1;
      continue;
    }
    const size_t depois = fecha + 1;
    if (!tag->EhBloco) {
      std::string traduzida;
      if (!IgnorarTags && OnTraduzirTag) OnTraduzirTag(tag->Nome, traduzida);
      saida += traduzida;
      i = depois;
      continue;
    }
    // The block runs to its own closing tag, the same tag opened inside it counted.
    const std::string fechamento = "</" + tag->Nome.substr(1);
    size_t nivel = 1;
    size_t busca = depois;
    size_t fim_bloco = std::string::npos;
    while (nivel > 0) {
      const size_t outra = AString.find(tag->Nome, busca);
      const size_t fim = AString.find(fechamento, busca);
      if (fim == std::string::npos) break;
      if (outra != std::string::npos && outra < fim) {
        ++nivel;
        busca = outra + tag->Nome.size();
      } else if (--nivel == 0) {
        fim_bloco = fim;
      } else {
        busca = fim + fechamento.size();
      }
    }
    if (fim_bloco == std::string::npos) {
      // Never closed: the opening tag is dropped, what follows it is read on.
      i = depois;
      continue;
    }
    const std::string conteudo = DecodificarTagsFormatacao(AString.substr(depois, fim_bloco - depois));
    std::string traduzido = conteudo;
    if (!IgnorarTags && OnTraduzirTagBloco) OnTraduzirTagBloco(tag->Nome, conteudo, traduzido);
    saida += traduzido;
    i = fim_bloco + fechamento.size();
  }
  return saida;
}

}  // namespace orvo::devices
