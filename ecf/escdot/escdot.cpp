// ecf/escdot/escdot.cpp — the ESC "." link shared by the Sweda and Quattro drivers.
#include "ecf/escdot/escdot.h"

#include <chrono>
#include <thread>

#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

std::string QuadroEscPonto(const std::string& Comando) { return std::string("\x1B.") + Comando + "}"; }

std::vector<std::string> LinhasDosBlocosEscPonto(std::string Texto) {
  for (size_t fim = Texto.find(".]}"); fim != std::string::npos; fim = Texto.find(".]}"))
    Texto.erase(fim, 3);
  std::vector<std::string> linhas;
  while (!Texto.empty()) {
    size_t e = Texto.find('}');
    if (e == std::string::npos) e = Texto.size() - 1;  // 0-based position of the block's last character
    const size_t s = Texto.find(".+");
    size_t inicio = 0;
    if (s != std::string::npos && s < e) inicio = s + 6;
    linhas.push_back(inicio < e ? Texto.substr(inicio, e - inicio) : std::string());
    Texto.erase(0, e + 1);
  }
  return linhas;
}

TOrvoECFEscPonto::TOrvoECFEscPonto(TOrvoECF* AOwner) : TOrvoECFClass(AOwner) {
  if (Device()) Device()->SetHandShake(devices::hsDTR_DSR);
}

void TOrvoECFEscPonto::ExigirPortaSerial() {
  if (!Device() || !Device()->IsSerialPort())
    throw EOrvoECFErro("A impressora: " + ModeloStr() + " requer\nPorta Serial:  (COM1, COM2, COM3, ...)");
}

void TOrvoECFEscPonto::TransmitirQuadroEscPonto(const std::string& Comando) {
  const std::string quadro = QuadroEscPonto(Comando);
  const bool proximoBloco = Comando == "++";
  while (ComandoEnviado.empty()) {
    if (!proximoBloco && Device()) Device()->Serial().Purge();
    if (TransmitirComando(quadro)) ComandoEnviado = quadro;
  }
}

bool TOrvoECFEscPonto::FimDePapelEscPonto(const std::string& Resposta, const std::string& OldSeq) {
  return Resposta.size() >= 12 && Resposta.substr(8, 4) == OldSeq;
}

std::string TOrvoECFEscPonto::StatusDePapelEscPonto(const std::string& Resposta) {
  if (FimDePapelEscPonto(Resposta, fsOldSeq)) return kMsgFimDePapel;
  AvisarPoucoPapel("Papel acabando");
  return "";
}

void TOrvoECFEscPonto::RetornarErroEscPonto(const std::string& Erro, bool FimDePapel) {
  if (FimDePapel) {
    TratarFimDePapel();
    return;
  }
  throw EOrvoECFSemResposta("Erro retornado pela Impressora: " + ModeloStr() + "\r\n\r\n" + Erro);
}

std::string TOrvoECFEscPonto::RegistroEscPonto(const std::string& Comando, const char* Marca, std::string_view Campo,
                                               int32_t Segundos) {
  const std::string r = Segundos > 0 ? EnviaComando(Comando, Segundos) : EnviaComando(Comando);
  if (r.rfind(Marca, 0) != 0) RespostaIlegivel(Campo, r);
  return r;
}

int TOrvoECFEscPonto::MarcaDoStatusEscPonto(const std::string& Resposta, std::string_view Campo) {
  const size_t excl = Resposta.find('!');
  if (excl == std::string::npos) RespostaIlegivel(Campo, Resposta);
  return static_cast<int>(excl) + 1;
}

void TOrvoECFEscPonto::LeRelatorioSerial(const std::string& Comando, rtl::TStringList& Linhas) {
  Linhas.Clear();
  const bool retentar = Retentar;
  const int32_t tempoInicioMsg = TempoInicioMsg;
  rtl::ScopeExit devolve([&]() noexcept {
    Retentar = retentar;
    TempoInicioMsg = tempoInicioMsg;
  });
  Retentar = false;
  TempoInicioMsg = 10;
  try {
    std::string texto = EnviaComando(Comando, 10);
    for (;;) {
      std::string bloco;
      try {
        bloco = EnviaComando("++", 10);
      } catch (const std::exception&) {
        EnviaComando("41");
        break;
      }
      texto += bloco;
      if (bloco.find(".]}") != std::string::npos) break;
    }
    for (auto& linha : LinhasDosBlocosEscPonto(texto)) Linhas.Add(std::move(linha));
  } catch (...) {
    try {
      EnviaComando("41");
    } catch (const std::exception&) {
      // The transfer's own failure is the one the caller is told.
    }
    throw;
  }
}

TDateTime TOrvoECFEscPonto::AgoraEscPonto() const { return Relogio ? Relogio() : Agora(); }

void TOrvoECFEscPonto::EsperarEscPonto(int32_t Milissegundos) const {
  if (Dormir)
    Dormir(Milissegundos);
  else
    PausaDoECF(Milissegundos);
}

}  // namespace orvo::ecf

namespace orvo::ecf {

int64_t NumeroEscPonto(const std::string& Campo, int64_t Padrao) {
  size_t i = Campo.find_first_not_of(' ');
  size_t f = Campo.find_last_not_of(' ');
  if (i == std::string::npos) return Padrao;
  const std::string t = Campo.substr(i, f - i + 1);
  size_t d = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (d == t.size() || t.size() > 18) return Padrao;
  for (size_t k = d; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return Padrao;
  const int64_t v = std::stoll(t.substr(d));
  return t[0] == '-' ? -v : v;
}

int64_t ParametroEscPonto(const std::string& Valor, std::string_view Nome, int64_t SemValor) {
  return rtl::Trim(Valor).empty() ? SemValor : foundation::Inteiro64DoParametro(Valor, Nome);
}

std::string ContadorEscPonto(const std::string& Campo, int Largura, std::string_view Nome) {
  return foundation::InteiroComZeros(InteiroDaResposta(Campo, Nome), Largura);
}

double CentavosEscPonto(const std::string& Campo, std::string_view Nome) {
  return ArredondarParEscPonto(static_cast<double>(InteiroDaResposta(Campo, Nome)) / 100.0);
}

TDateTime DataDoECFEscPonto(std::string_view Campo, const std::string& Dia, const std::string& Mes,
                            const std::string& Ano, const std::string& Hora, const std::string& Minuto) {
  const int64_t d = InteiroDaResposta(Dia, "Dia", -1), m = InteiroDaResposta(Mes, "Mes", -1),
                a = InteiroDaResposta(Ano, "Ano", -1);
  if (d <= 0 && m <= 0 && a <= 0) return 0;
  uint16_t anoAtual = 0, mesAtual = 0, diaAtual = 0;
  rtl::DecodeDate(rtl::Now(), anoAtual, mesAtual, diaAtual);
  int ano = 2000 + static_cast<int>(a);
  if (ano > anoAtual + 50) ano -= 100;
  TDateTime data = DataDaResposta(a < 0 || a > 99 ? -1 : ano, m, d, Campo, Dia + Mes + Ano);
  const int64_t h = InteiroDaResposta(Hora, "Hora"), n = InteiroDaResposta(Minuto, "Minuto");
  return data + HoraDaResposta(h, n, 0, Campo, Hora + Minuto);
}

}  // namespace orvo::ecf

#include <cmath>

#include "ecf/ecf_utils.h"

namespace orvo::ecf {

double ArredondarParEscPonto(double Valor, int Decimais) {
  const double escala = std::pow(10.0, Decimais);
  const double limpo = std::round(Valor * escala * 1e9) / 1e9;
  return std::nearbyint(limpo) / escala;
}

std::string CampoNumericoEscPonto(double Valor, int Largura, int Decimais) {
  return NumeroFixo(ArredondarParEscPonto(Valor, Decimais), Largura, Decimais);
}

}  // namespace orvo::ecf

namespace orvo::ecf {

std::string CampoLargoEscPonto(const std::string& Texto, int Largura) {
  return static_cast<int>(Texto.size()) >= Largura ? Texto
                                                   : Texto + std::string(static_cast<size_t>(Largura) - Texto.size(), ' ');
}

}  // namespace orvo::ecf
