// ecf/yanco/orvo_ecf_yanco.cpp — the Yanco driver: construction, the frame and its
// acknowledgement, the reply and its status code, activation by echo, the kept amount paid, the
// registers and the tables.
#include "ecf/yanco/orvo_ecf_yanco.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

void PausaYanco(int ms) { PausaDoECF(ms); }

// An amount of the printer: hundredths (0 when unreadable), rounded to cents.
double ValorYanco(const std::string& dados) {
  return std::nearbyint(NumeroDaResposta(rtl::Trim(dados))) / 100.0;
}

// A part of a date or time of the printer's answer, digits alone: anything else (a blank
// included) is the named error.
uint16_t NumeroYanco(const std::string& t, std::string_view campo) {
  const std::string s = rtl::Trim(t);
  const int64_t n = DigitosDaResposta(s, campo);
  if (n > 9999) RespostaIlegivel(campo, s);
  return static_cast<uint16_t>(n);
}

}  // namespace

// ---- Construction ----

TOrvoECFYanco::TOrvoECFYanco(TOrvoECF* AOwner) : TOrvoECFClass(AOwner) {
  if (Device()) {
    Device()->SetHandShake(devices::hsRTS_CTS);
    Device()->SetHardFlow(true);
  }
  FModeloStr = "Yanco";
  RFDID = "YA";
}

TOrvoECFYanco::~TOrvoECFYanco() = default;

std::string TOrvoECFYanco::ININame() const {
  return (PastaDados.empty() ? foundation::PastaDoPrograma() : PastaDados) + "/OrvoECFYanco.ini";
}

void TOrvoECFYanco::AcumularTotalPago(double Valor) {
  fsTotalPago = Valor != 0 ? fsTotalPago + Valor : 0;
  rtl::TMemIniFile ini(ININame());
  ini.WriteFloat("Variaveis", "TotalPago", fsTotalPago);
  ini.UpdateFile();
}

// ---- Frame and exchange ----

std::string TOrvoECFYanco::EmoldurarComando(const std::string& cmd, int32_t& Seq) {
  if (cmd.empty()) return {};
  if (++Seq > 9999) Seq = 1;
  std::string quadro = "\x02" + foundation::InteiroComZeros(Seq, 4) + cmd + "\x03";
  unsigned soma = 0;
  for (unsigned char c : quadro) soma += c;
  soma &= 0xFFFF;
  quadro += static_cast<char>(soma >> 8);
  quadro += static_cast<char>(soma & 0xFF);
  return quadro;
}

std::string TOrvoECFYanco::TextoErro(const std::string& Codigo) {
  static const std::pair<const char*, const char*> tabela[] = {
      {"00", ""},
      {"10", "Fim de Papel"},
      {"31", "Função não permitida após totalização"},
      {"32", "Função não permitida sem totalização"},
      {"34", "Situação tributária inválida"},
      {"35", "Campo numérico inválido"},
      {"36", "Números não permitidos neste campo"},
      {"37", "Mensagem inválida"},
      {"38", "Tamanho Máximo do Valor Inválido"},
      {"39", "Campo deve conter, no mínimo, um caractere"},
      {"40", "Função inexistente"},
      {"41", "Função não permitida sem inicio de operação Fiscal"},
      {"42", "Função não permitida sem início de operação Não Fiscal"},
      {"43", "Função não permitida durante operação Fiscal ou Não Fiscal"},
      {"44", "Função não permitida sem início do Dia"},
      {"45", "Função não permitida sem status de intervenção ou durante operação Fiscal ou Não-Fiscal"},
      {"46", "Função não permitida com status de intervenção"},
      {"47", "Função não permitida após o Início do Dia"},
      {"48", "Não são permitidos mais comentários"},
      {"49", "Não é permitido o Inicio do Dia após Redução Z"},
      {"50", "Necessita Redução Z"},
      {"51", "Hora / Data inválida"},
      {"52", "Data menor que a da Memória Fiscal"},
      {"53", "Última função não permite a execução deste comando"},
      {"54", "Cupom aberto mas não finalizado"},
      {"55", "Função não permitida sem abertura de Relatório X ou Z"},
      {"56", "É permitido apenas quatro validações"},
      {"57", "Tempo esgotado para este comando"},
      {"62", "Memória Fiscal Esgotada"},
      {"63", "Memória fiscal não disponível ou erro de leitura/gravação"},
      {"64", "Equipamento necessita Intervenção Técnica"},
      {"65", "Palavra de uso exclusivo do firmware fiscal"},
      {"67", "Leitura da Memória Fiscal chegou ao fim"},
      {"68", "Memória Fiscal não está esgotada"},
      {"69", "Impressora de cheque não está pronta"},
      {"70", "Impossível cancelar item"},
      {"71", "Excedido limite de cupons não fiscais vinculados"},
      {"EE", "Retorno da Impressora inválido."},
  };
  for (const auto& [codigo, texto] : tabela)
    if (Codigo == codigo) return texto;
  return "Erro Código (" + Codigo + ")";
}

std::string TOrvoECFYanco::EnviaComando_ECF(const std::string& cmd) {
  ComandoEnviado.clear();
  RespostaComando.clear();
  const std::string quadro = EmoldurarComando(cmd, fsSEQ);
  devices::TOrvoDevice* dev = Device();
  dev->Serial().DeadlockTimeout = 2000;
  const auto limpar = [dev]() { DescartarBuffers(dev); };
  limpar();
  const auto prazoAck = [this]() { return Agora() + std::min(TimeOut(), 5) / 86400.0; };
  TDateTime limite = prazoAck();
  for (;;) {
    if (!TransmitirComando(quadro)) continue;
    int ack = -1;
    while (ack < 0 && Agora() <= limite) {
      try {
        ack = dev->LeByte(1500);
      } catch (const std::exception&) {
        // A read time-out is no byte yet.
      }
    }
    if (ack == 0x14) break;
    const std::string erro = ack < 0    ? "Impressora " + ModeloStr() + " não responde (ACK = 0)"
                             : ack == 0x15 ? "Impressora " + ModeloStr() + " não reconheceu o Comando"
                                           : "Erro. Resposta da Impressora " + ModeloStr() + " inválida";
    limpar();
    if (!PerguntarRetentar(MensagemRetentarAck(erro),
                           "LerACK"))
      throw EOrvoECFSemResposta(erro);
    // A repeated transmission gets its own time for the acknowledgement.
    limite = prazoAck();
  }
  ComandoEnviado = quadro;
  LerResposta();
  std::string codigo;
  const std::string dados = ExtraiResposta(RespostaComando, quadro, codigo);
  if (codigo != "00") {
    const std::string mensagem = "Erro retornado pela Impressora: " + ModeloStr() + "\n\n" + TextoErro(codigo);
    GravaLog(mensagem, true);
    if (codigo == "10") {
      TratarFimDePapel();
      return dados;
    }
    throw EOrvoECFSemResposta(mensagem);
  }
  PausaYanco(IntervaloAposComando);
  return dados;
}

std::string TOrvoECFYanco::ExtraiResposta(const std::string& Recebido, const std::string& Quadro, std::string& Codigo) {
  const std::string dados = Recebido.size() > 10 ? Recebido.substr(7, Recebido.size() - 10) : std::string();
  Codigo = "00";
  if (Recebido.compare(0, 5, Quadro, 0, 5) != 0)
    Codigo = "EE";
  else if (dados.size() == 2)
    Codigo = dados;
  return dados;
}

bool TOrvoECFYanco::VerificaFimLeitura(std::string& Retorno, TDateTime&) {
  return Retorno.size() > 10 && Retorno[Retorno.size() - 3] == '\x03';
}

void TOrvoECFYanco::Ativar() {
  if (Ativo()) return;
  if (!Device() || !Device()->IsSerialPort())
    throw EOrvoECFErro("Esse modelo de impressora requer\nPorta Serial:  (COM1, COM2, COM3, ...)");
  Device()->SetHandShake(devices::hsRTS_CTS);
  TOrvoECFClass::Ativar();
  fsNumVersao.clear();
  fsNumECF.clear();
  fsNumCRO.clear();
  fsNumCRZ.clear();
  try {
    {
      const rtl::TMemIniFile ini(ININame());
      fsTotalPago = ini.ReadFloat("Variaveis", "TotalPago", 0);
    }
    if (EnviaComando("1FORVO") != "ORVO")
      throw EOrvoECFNaoInicializado("Erro inicializando a impressora " + ModeloStr());
  } catch (...) {
    Desativar();
    throw;
  }
}

// ---- Registers ----

double TOrvoECFYanco::LerValor(const std::string& Comando) { return ValorYanco(EnviaComando(Comando)); }

TDateTime TOrvoECFYanco::DataHora() {
  const std::string data = EnviaComando("34071");
  const std::string hora = EnviaComando("34070");
  const size_t barra = data.find('/');
  const size_t inicio = barra == std::string::npos || barra < 2 ? 0 : barra - 2;
  const std::string d = CopiaCampo(data, static_cast<int>(inicio) + 1, 8);
  TDateTime dia = 0, instante = 0;
  if (d.size() != 8 ||
      !rtl::TryEncodeDate(static_cast<uint16_t>(2000 + NumeroYanco(d.substr(6, 2), "Ano")),
                          NumeroYanco(d.substr(3, 2), "Mes"), NumeroYanco(d.substr(0, 2), "Dia"), dia))
    throw rtl::EConvertError("'" + d + "' is not a valid date");
  const size_t dois = hora.find(':');
  if (dois != std::string::npos &&
      !rtl::TryEncodeTime(NumeroYanco(hora.substr(0, dois), "Hora"), NumeroYanco(hora.substr(dois + 1, 2), "Minuto"),
                          0, 0, instante))
    throw rtl::EConvertError("'" + rtl::Trim(hora) + "' is not a valid time");
  return dia + instante;
}

std::string TOrvoECFYanco::NumCupom() { return EnviaComando("34077"); }

std::string TOrvoECFYanco::NumECF() {
  if (fsNumECF.empty()) fsNumECF = EnviaComando("34076");
  return fsNumECF;
}

std::string TOrvoECFYanco::NumSerie() { return CopiaCampo(EnviaComando("2D0"), 8, 10); }

std::string TOrvoECFYanco::NumVersao() {
  if (fsNumVersao.empty()) fsNumVersao = CopiaCampo(EnviaComando("2D0"), 18, 2);
  return fsNumVersao;
}

std::string TOrvoECFYanco::NumCRO() {
  if (fsNumCRO.empty()) fsNumCRO = CopiaCampo(EnviaComando("2E"), 750, 4);
  return fsNumCRO;
}

std::string TOrvoECFYanco::NumCRZ() {
  if (fsNumCRZ.empty()) fsNumCRZ = CopiaCampo(EnviaComando("2E"), 755, 4);
  return fsNumCRZ;
}

double TOrvoECFYanco::Subtotal() { return LerValor("34072"); }
namespace {
// Each totaliser is a command of its own; discounts and surcharges are kept in two each.
constexpr TRegistroTotalizador kTotalizadoresYanco[] = {
    {totGrandeTotal, "34001"},
    {totVendaBruta, "34003"},
    {totAcrescimos, "34004"},
    {totAcrescimos, "34005"},
    {totDescontos, "34006"},
    {totDescontos, "34007"},
    {totSubstituicaoTributaria, "34067"},
    {totIsencao, "34068"},
    {totNaoTributado, "34069"},
};
}  // namespace

TTabelaTotalizadores TOrvoECFYanco::Totalizadores() { return kTotalizadoresYanco; }
double TOrvoECFYanco::LerTotalizador(const TRegistroTotalizador& Linha) { return LerValor(Linha.Registro); }

double TOrvoECFYanco::Total(TTotalizador Totalizador) {
  switch (Totalizador) {
    case totDescontos:
    case totAcrescimos:
      return std::nearbyint(TOrvoECFClass::Total(Totalizador) * 100) / 100;
    case totCancelamentos: {
      const std::string d = EnviaComando("34008");
      return ValorYanco(d.size() > 3 ? d.substr(3) : std::string());
    }
    default:
      return TOrvoECFClass::Total(Totalizador);
  }
}

bool TOrvoECFYanco::HorarioVerao() {
  const std::string d = EnviaComando("34070");
  return !d.empty() && d.back() == 'V';
}

std::string TOrvoECFYanco::CNPJ() {
  const std::string d = rtl::Trim(EnviaComando("34073"));
  return rtl::Trim(d.size() > 2 ? d.substr(2) : std::string());
}

std::string TOrvoECFYanco::IE() {
  const std::string d = rtl::Trim(EnviaComando("34074"));
  return rtl::Trim(d.size() > 2 ? d.substr(2) : std::string());
}

TDateTime TOrvoECFYanco::DataMovimento() {
  const std::string s = Status();
  TDateTime dia = 0;
  if (!rtl::TryEncodeDate(static_cast<uint16_t>(2000 + NumeroYanco(CopiaCampo(s, 49, 2), "AnoMovimento")),
                          NumeroYanco(CopiaCampo(s, 47, 2), "MesMovimento"),
                          NumeroYanco(CopiaCampo(s, 45, 2), "DiaMovimento"), dia))
    throw rtl::EConvertError("'" + CopiaCampo(s, 45, 6) + "' is not a valid date");
  return dia;
}

// The status flags are "0" or "1" (the drawer "0" open, the paper "1" low); a status too short
// or with another character holds no flag, never a closed drawer or plenty of paper.
bool TOrvoECFYanco::GavetaAberta() { return SimNaoDaResposta(CopiaCampo(Status(), 7, 1), "0", "1", "GavetaAberta"); }
bool TOrvoECFYanco::PoucoPapel() { return SimNaoDaResposta(CopiaCampo(Status(), 9, 1), "1", "0", "PoucoPapel"); }
bool TOrvoECFYanco::ChequePronto() { return false; }
double TOrvoECFYanco::TotalPago() { return fsTotalPago; }

TOrvoECFEstado TOrvoECFYanco::Estado() {
  if (!Ativo()) {
    FEstado = devices::estNaoInicializada;
    return FEstado;
  }
  FEstado = devices::estDesconhecido;
  const std::string s = Status();
  const std::string p3 = CopiaCampo(s, 3, 1), p11 = CopiaCampo(s, 11, 1);
  if (p3 == "3") FEstado = devices::estRequerX;
  else if (p3 == "4") FEstado = devices::estBloqueada;
  else if (p3 == "2") FEstado = devices::estLivre;
  if (p11 == "2") FEstado = devices::estVenda;
  else if (p11 == "4") FEstado = devices::estPagamento;
  if (fsEmPagamento) FEstado = devices::estPagamento;
  return FEstado;
}

// ---- Tables ----

void TOrvoECFYanco::CarregaAliquotas() {
  TOrvoECFClass::CarregaAliquotas();
  try {
    const std::string d = CopiaCampo(EnviaComando("2E"), 1, 80);
    for (int i = 1; i <= 13; ++i) {
      const double taxa = NumeroDaResposta(CopiaCampo(d, 5 * i - 3, 4)) / 100;
      if (taxa <= 0) continue;
      auto* a = new TOrvoECFAliquota();
      a->Indice = foundation::InteiroComZeros(i, 2);
      a->Aliquota = taxa;
      FAliquotas->Add(a);
    }
  } catch (...) {
    FAliquotas.reset();
    throw;
  }
}

void TOrvoECFYanco::LerTotaisAliquota() {
  TOrvoECFAliquotas& lista = Aliquotas();
  for (int k = 0; k < lista.Count(); ++k) lista[k]->Total = LerValor("34" + foundation::InteiroComZeros(54 + k, 3));
}

TOrvoECFAliquota* TOrvoECFYanco::AchaICMSAliquota(std::string& AliquotaICMS) {
  const char primeiro = AliquotaICMS.empty() ? '\0' : AliquotaICMS[0];
  switch (primeiro) {
    case 'F': AliquotaICMS = "14"; return nullptr;
    case 'I': AliquotaICMS = "15"; return nullptr;
    case 'N': AliquotaICMS = "16"; return nullptr;
    case 'T': AliquotaICMS = foundation::PreencherComZeros(CopiaCampo(AliquotaICMS, 2, 2), 2); return nullptr;
    default: return TOrvoECFClass::AchaICMSAliquota(AliquotaICMS);
  }
}

void TOrvoECFYanco::CarregaFormasPagamento() {
  TOrvoECFClass::CarregaFormasPagamento();
  try {
    const std::string d = EnviaComando("2E");
    for (int i = 1; i <= 30; ++i) {
      const std::string descricao = rtl::Trim(CopiaCampo(d, 98 + 15 * (i - 1), 15));
      if (descricao.empty() || descricao == "---") continue;
      auto* f = new TOrvoECFFormaPagamento();
      f->Indice = foundation::InteiroComZeros(i, 2);
      f->Descricao = descricao;
      FFormasPagamento->Add(f);
    }
  } catch (...) {
    FFormasPagamento.reset();
    throw;
  }
}

// ---- Registration ----

void RegistrarDriverYanco() {
  RegistroModelosECF().RegistrarSeAusente(NomeModeloECF(ecfYanco), [](TOrvoECF& ecf) {
    return std::unique_ptr<TOrvoECFClass>(std::make_unique<TOrvoECFYanco>(&ecf));
  });
}

}  // namespace orvo::ecf
