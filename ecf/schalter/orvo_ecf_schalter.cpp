// ecf/schalter/orvo_ecf_schalter.cpp — the Schalter driver: construction, the frame and its
// check byte, the exchange with its result codes, the end-of-reply and end-of-printing tests,
// activation, the status register and the state, the registers and the printer's tables.
#include "ecf/schalter/orvo_ecf_schalter.h"
#include "ecf/ecf_utils.h"

#include <memory>
#include <chrono>
#include <thread>

#include "ecf/orvo_ecf.h"
#include "ecf/schalter/schalter_campos.h"
#include "foundation/util_filesio.h"
#include "platform/rtl/scope_exit.h"

namespace orvo::ecf {

namespace sch = schalter;

namespace {

void PausaSchalter(int ms) { PausaDoECF(ms); }

const std::string kStatusSchalter = sch::Bytes({0xDF, 0x20, 0x20});
const std::string kDadosRegistradorSchalter = sch::Bytes({0xE0, 0x20, 0x20});
const std::string kIdentificacaoSchalter = sch::Bytes({0xE4, 0x20, 0x20});

// ESC "f", the text, and the byte that makes the frame sum to 0 modulo 256.
std::string QuadroVerificadoSchalter(const std::string& texto) {
  std::string quadro = std::string{sch::kESC, 'f'} + texto;
  unsigned soma = 0;
  for (unsigned char c : quadro) soma += c;
  quadro += static_cast<char>((256 - soma % 256) % 256);
  return quadro;
}

// The printer's text for a result code (empty for success and for a data reply).
std::string TextoDoCodigoSchalter(int codigo, const std::string& modelo) {
  const std::string c = std::to_string(codigo);
  switch (codigo) {
    case 0:
    case 27:
      return "";
    case 2:
      return "Impressora não responde.";
    case 65:
      return "Comando não permitido com a Impressora EM VENDA.";
    case 68:
      return "Cabeçalho de Venda já impresso";
    case 69:
      return "Cabeçalho de Venda ainda não foi impresso";
    case 70:
      return "Valor da venda do Item é inválido";
    case 73:
    case 118:
      return "Valor Total de Pagamentos\u201A inferior ao Total da Venda  Erro:(" + c + ")";
    case 79:
      return "Checksum errado. Comando inválido";
    case 80:
      return "A palavra \"TOTAL\" não pode ser enviada para a Impressora";
    case 81:
      return "Papel próximo do fim.";
    case 86:
      return "Nao houve nenhum pagamento. Impossível fechar o cupom.";
    case 87:
      return "Cupom já totalizado";
    case 88:
      return "Não é possível cancelar VENDA, pois ainda não foi iniciada.";
    case 89:
      return "Comando incompleto";
    case 90:
      return "Cupom ainda está aberto. Termine a venda primeiro, ou cancele-a.";
    case 91:
      return "Impossivel cancelar. Ultimo documento não é um Cupom Fiscal.";
    case 92:
    case 94:
    case 112:
      return "Aliquota nao programada  Erro:(" + c + ")";
    case 99:
      return "Impressora em Intervenção Técnica";
    case 100:
      return "Impressora em periodo de Venda. É necessário a impressão de uma REDUÇAO Z";
    case 101:
      return "Comando permitido somente sob Intervenção Técnica";
    case 102:
      return "Desconto Inválido, Item já possui desconto";
    case 103:
      return "Número de linhas comerciais excedido (8)";
    case 107:
      return "Comando inexistente";
    case 108:
      return "Não houve fechamento do dia Efetue uma Redução Z";
    case 110:
    case 133:
      return "Data/Hora Inválida (" + c + ")";
    case 111:
    case 116:
    case 147:
      return "Somente é permitida a alteração da hora para mais ou menos uma hora, uma vez por dia e após a "
             "Redução Z. (Horario de verão) Erro: (" +
             c + ")";
    case 113:
      return "Fechamento do dia anterior não foi realizado. Efetue uma REDUÇÃO Z para imprimir as Vendas de HOJE.";
    case 114:
      return "Dia já foi fechado (REDUÇÃO Z). Impossível vender hoje Impressora bloqueada até amanha";
    case 115:
      return "Dia já foi fechado REDUÇÃO Z já foi efetuada";
    case 126:
      return "Comando fora da sequencia";
    case 132:
      return "Houve uma queda de energia";
    case 136:
    case 141:
      return "Parâmetros de Venda de Produtos errados (" + c + ")";
    case 137:
      return "Valor da Venda muito alto";
    case 138:
    case 148:
      return "Relógio fora de operação (" + c + "). Será necessária uma Intervenção Técnica.";
    case 144:
      return "Cupom Vinculado Pendente. Utilize a rotina CorrigeEstadoErro";
    case 146:
      return "Não há Cupom Vinculado pendente";
    case 149:
      return "Nenhuma forma de pagamento foi programada";
    default:
      return "Erro na impressora " + modelo + " (" + c + ")";
  }
}

// The first index from 0 to `ultimo` (two digits) that `existe` does not know.
template <class Existe>
std::string IndiceLivreSchalter(const std::string& Posicao, int ultimo, Existe existe, const char* mensagem) {
  const int64_t dada = sch::Inteiro(Posicao, -1);
  if (dada >= 0 && dada <= ultimo) return sch::Dois(dada);
  for (int i = 0; i <= ultimo; ++i)
    if (!existe(sch::Dois(i))) return sch::Dois(i);
  throw EOrvoECFErro(mensagem);
}

}  // namespace

// ---- Construction ----

TOrvoECFSchalter::TOrvoECFSchalter(TOrvoECF* AOwner) : TOrvoECFClass(AOwner) {
  if (Device()) {
    Device()->SetParity(devices::pEven);
    Device()->SetHandShake(devices::hsRTS_CTS);
  }
  Colunas = 48;
  FModeloStr = "Schalter";
  RFDID = "SC";
}

TOrvoECFSchalter::~TOrvoECFSchalter() = default;

// ---- The frame and the exchange ----

std::string TOrvoECFSchalter::MontaFrame(const std::string& cmd) {
  if (!cmd.empty() && cmd[0] == 'n') return std::string(1, sch::kESC) + cmd + "\r";
  return QuadroVerificadoSchalter(cmd);
}

std::string TOrvoECFSchalter::EnviaComando_ECF(const std::string& cmd) {
  rtl::ScopeExit voltar([this]() noexcept { fsBytesResp = 1; });
  ComandoEnviado.clear();
  RespostaComando.clear();
  // A text line carries the program's text: it goes in the printer's code page.
  const std::string frame = MontaFrame(!cmd.empty() && cmd[0] == 'n' ? rtl::Utf8ToCp1252(cmd) : cmd);
  TransmitirQuadro(frame);
  PausaSchalter(20);
  LerResposta();

  int codigo = 0;
  std::string erro;
  const std::string resposta = InterpretaResposta(RespostaComando, fsBytesResp < 0, ModeloStr(), codigo, erro);
  if (codigo == 81) {
    // The paper is near its end: the printer did the command and warns; a notice, not a
    // refusal (a command reported as failed would be sent again by the point of sale).
    AvisarPoucoPapel(erro);
    erro.clear();
  }
  if (!erro.empty()) throw EOrvoECFSemResposta("Erro retornado pela Impressora: " + ModeloStr() + "\n\n" + erro);
  PausaSchalter(IntervaloAposComando);
  return resposta;
}

std::string TOrvoECFSchalter::InterpretaResposta(const std::string& Recebido, bool TamanhoVariavel,
                                                 const std::string& Modelo, int& Codigo, std::string& Erro) {
  std::string resposta = Recebido;
  if (resposta.empty()) resposta = std::string(1, '\0');
  Codigo = static_cast<unsigned char>(resposta[0]);
  if (TamanhoVariavel && resposta.size() > 1) Codigo = 0;
  Erro.clear();
  if (Codigo == 0x1B) {
    const std::string dados = resposta.size() >= 3 ? resposta.substr(2, resposta.size() - 3) : std::string();
    if (QuadroVerificadoSchalter(dados) != resposta) {
      Erro = "CheckSum do Retorno não é válido.";
      resposta = std::string(1, '\x01');
    }
  } else if (Codigo != 0) {
    Erro = TextoDoCodigoSchalter(Codigo, Modelo);
  }
  return resposta;
}

bool TOrvoECFSchalter::VerificaFimLeitura(std::string& Retorno, TDateTime&) {
  if (fsBytesResp >= 0) {
    if (fsBytesResp > 1 && Retorno.size() == 1 && Retorno[0] != sch::kESC) {
      // A result code where data were expected: the printer refused the command.
      AguardaImpressao = false;
      return true;
    }
    return static_cast<int32_t>(Retorno.size()) >= fsBytesResp;
  }
  const size_t desde = Retorno.size() > 3 ? Retorno.size() - 3 : 0;
  if (!Retorno.empty() && Retorno.find(sch::kEOT, desde) != std::string::npos) {
    int esperando = 0;
    try {
      esperando = Device()->Serial().WaitingData();
    } catch (const std::exception&) {
      esperando = 0;
    }
    if (esperando == 0) return true;
  }
  PausaSchalter(100);
  return false;
}

bool TOrvoECFSchalter::VerificaFimImpressao(TDateTime&) {
  if (!EmLinha(1)) {
    PausaSchalter(100);
    return false;
  }
  rtl::ScopeExit voltar([this]() noexcept { fsBytesResp = 1; });
  fsBytesResp = 8;
  std::string recebido;
  TDateTime limite = 0;
  try {
    devices::TOrvoDevice& dispositivo = *Device();
    dispositivo.Limpar();
    dispositivo.EnviaString(MontaFrame(kStatusSchalter));
    PausaSchalter(100);
    for (int passo = 0; passo < 10 && !VerificaFimLeitura(recebido, limite); ++passo) {
      try {
        recebido += dispositivo.LeString(100);
      } catch (const std::exception&) {
        // Nothing arrived in this step.
      }
    }
  } catch (const std::exception&) {
    // The printer is still busy printing: asked again at the next test.
  }
  return VerificaFimLeitura(recebido, limite);
}

void TOrvoECFSchalter::Ativar() {
  if (!AtivarSerial("\n")) return;
  fsNumVersao.clear();
  fsNumECF.clear();
  fsBytesResp = 1;
  fsDadosUsuario.clear();
  fsDadosLeituraX.clear();
  try {
    if (rtl::Trim(NumSerie()).empty()) throw EOrvoECFNaoInicializado("Erro inicializando a impressora " + ModeloStr());
  } catch (...) {
    Desativar();
    throw;
  }
}

// ---- Registers ----

std::string TOrvoECFSchalter::LerRegistrador(const std::string& cmd, int32_t bytes, int32_t segundos) {
  rtl::ScopeExit voltar([this]() noexcept { fsBytesResp = 1; });
  fsBytesResp = bytes;
  const std::string r = segundos > 0 ? EnviaComando(cmd, segundos) : EnviaComando(cmd);
  // A register comes in its data frame: a bare result code that is no refusal (done, paper near
  // its end) holds none of its fields, never a free printer or a closed drawer.
  if (bytes > 1 && (r.size() < static_cast<size_t>(bytes) || r[0] != sch::kESC)) {
    static const char* hexa = "0123456789ABCDEF";
    const auto c = static_cast<unsigned char>(cmd.empty() ? 0 : cmd[0]);
    RespostaIlegivel(std::string("Registrador ") + hexa[c >> 4] + hexa[c & 15], foundation::MostrarCaracteresDeControle(r));
  }
  return r;
}

std::string TOrvoECFSchalter::LerStatus() { return LerRegistrador(kStatusSchalter, 8); }

TOrvoECFEstado TOrvoECFSchalter::Estado() {
  if (!Ativo()) {
    FEstado = devices::estNaoInicializada;
    return FEstado;
  }
  if (fsEmPagamento) {
    FEstado = devices::estPagamento;
    return FEstado;
  }
  const std::string estado = sch::Campo(LerStatus(), 6, 1);
  const char c = estado.empty() ? ' ' : estado[0];
  TOrvoECFEstado novo = devices::estLivre;
  switch (c) {
    case 'A':
    case 'Z':
      novo = devices::estVenda;
      break;
    case 'c':
      novo = devices::estDesconhecido;
      break;
    case 'q':
      novo = devices::estRequerZ;
      break;
    case 's':
      novo = devices::estBloqueada;
      break;
    case 'z':
      novo = devices::estRelatorio;
      break;
    case '{':
    case '|':
      novo = devices::estPagamento;
      break;
    default:
      break;
  }
  if (novo == devices::estVenda && sch::Campo(LerRegistrador(kDadosRegistradorSchalter, 73), 8, 1) == "0")
    novo = devices::estNaoFiscal;
  FEstado = novo;
  return FEstado;
}

bool TOrvoECFSchalter::GavetaAberta() {
  const std::string f = sch::Campo(LerStatus(), 7, 1);
  return !f.empty() && (static_cast<unsigned char>(f[0]) & 0x08) != 0;
}

bool TOrvoECFSchalter::PoucoPapel() {
  const std::string f = sch::Campo(LerStatus(), 7, 1);
  return !f.empty() && (static_cast<unsigned char>(f[0]) & 0x02) != 0;
}

bool TOrvoECFSchalter::HorarioVerao() { return false; }
bool TOrvoECFSchalter::Arredonda() { return true; }
double TOrvoECFSchalter::TotalPago() { return fsTotalPago; }

TDateTime TOrvoECFSchalter::DataHora() {
  const std::string r = LerRegistrador(kDadosRegistradorSchalter, 73);
  return sch::DataDMA(sch::Campo(r, 23, 2), sch::Campo(r, 26, 2), sch::Campo(r, 29, 2), "DataHora") +
         HoraDaResposta(sch::InteiroLido(sch::Campo(r, 17, 2), "Hora"), sch::InteiroLido(sch::Campo(r, 19, 2), "Minuto"),
                        sch::InteiroLido(sch::Campo(r, 21, 2), "Segundo"), "DataHora", sch::Campo(r, 17, 6));
}

std::string TOrvoECFSchalter::NumCupom() {
  std::string r;
  for (int tentativa = 1;; ++tentativa) {
    try {
      r = LerRegistrador(kDadosRegistradorSchalter, 73);
      break;
    } catch (const std::exception&) {
      if (tentativa >= 3) throw;
    }
  }
  int64_t coo = sch::InteiroLido(sch::Campo(r, 9, 6), "COO");
  if (sch::Campo(r, 8, 1) == "2" && Estado() != devices::estVenda) --coo;
  return foundation::InteiroComZeros(coo, 6);
}

std::string TOrvoECFSchalter::NumECF() {
  if (fsNumECF.empty()) fsNumECF = sch::Campo(LerRegistrador(kDadosRegistradorSchalter, 73), 4, 4);
  return fsNumECF;
}

std::string TOrvoECFSchalter::NumSerie() {
  return rtl::Trim(sch::Campo(LerRegistrador(kIdentificacaoSchalter, 53), 36, 10));
}

std::string TOrvoECFSchalter::NumVersao() {
  if (fsNumVersao.empty()) {
    std::string versao;
    try {
      const std::string r = LerRegistrador(kIdentificacaoSchalter, 53);
      if (r.compare(0, 3, std::string{sch::kESC, 'f', '\xE4'}) == 0)
        versao = sch::Campo(r, 31, 4);
    } catch (const std::exception&) {
      versao = "2.04";
    }
    const char separador = rtl::FormatSettings().DecimalSeparator;
    for (char& c : versao)
      if (c == ',' || c == '.') c = separador;
    fsNumVersao = versao;
  }
  return fsNumVersao;
}

double TOrvoECFSchalter::Versao() { return NumeroDaResposta(NumVersao()); }

double TOrvoECFSchalter::Subtotal() {
  return sch::Valor(sch::Campo(LerRegistrador(kDadosRegistradorSchalter, 73), 31, 21), "Subtotal");
}


const std::string& TOrvoECFSchalter::DadosUsuario() {
  if (fsDadosUsuario.empty()) {
    const std::string status = LerStatus();
    const std::string registro = sch::Campo(status, 4, 1);
    const int numero = registro.empty() ? 0 : static_cast<unsigned char>(registro[0]);
    fsDadosUsuario = LerRegistrador(std::string(1, '\xE5') + sch::Dois(numero), 268, 60);
  }
  return fsDadosUsuario;
}

std::string TOrvoECFSchalter::CNPJ() { return sch::Campo(DadosUsuario(), 161, 18); }
std::string TOrvoECFSchalter::IE() { return sch::Campo(DadosUsuario(), 180, 15); }
std::string TOrvoECFSchalter::NumLoja() { return sch::Campo(DadosUsuario(), 151, 4); }

const std::string& TOrvoECFSchalter::DadosLeituraX() {
  if (fsDadosLeituraX.empty()) fsDadosLeituraX = LerRegistrador(sch::Bytes({0x12, 0x20}), 748, 5);
  return fsDadosLeituraX;
}

std::string TOrvoECFSchalter::NumCRZ() {
  // A failing read of the X-reading data passes on: "0000" would pass for a new printer.
  const std::string& dados = DadosLeituraX();
  // The printer counts the reduction to come: a new printer's 0 is no reduction made yet. A count
  // that does not read is the named error, not a new printer.
  const int64_t contador = sch::InteiroLido(sch::Campo(dados, 4, 4), "CRZ", -1);
  if (contador <= 0) return "0000";
  return foundation::InteiroComZeros(contador - 1, 4);
}

std::string TOrvoECFSchalter::NumCRO() { return sch::Campo(DadosLeituraX(), 16, 4); }
std::string TOrvoECFSchalter::NumCOOInicial() { return sch::Campo(DadosLeituraX(), 20, 6); }

TDateTime TOrvoECFSchalter::DataMovimento() {
  const std::string d = sch::Campo(DadosLeituraX(), 8, 8);
  const TDateTime data = sch::DataDMA(sch::Campo(d, 1, 2), sch::Campo(d, 4, 2), sch::Campo(d, 7, 2), "DataMovimento");
  if (data != 0) return data;
  return rtl::DateOf(DataHora());
}

namespace {
// The grand total is a field of the data register; the other totalisers are fields of the
// X reading's data.
enum FormaSchalter { kLeituraX, kDadosRegistrador };
constexpr TRegistroTotalizador kTotalizadoresSchalter[] = {
    {totGrandeTotal, "", 55, 18, kDadosRegistrador},
    {totCancelamentos, "", 38, 21},
    {totDescontos, "", 59, 21},
    {totAcrescimos, "", 80, 21},
    {totVendaBruta, "", 101, 21},
    {totSubstituicaoTributaria, "", 122, 18},
    {totIsencao, "", 140, 18},
    {totNaoTributado, "", 158, 18},
};
}  // namespace

TTabelaTotalizadores TOrvoECFSchalter::Totalizadores() { return kTotalizadoresSchalter; }
double TOrvoECFSchalter::LerTotalizador(const TRegistroTotalizador& Linha) {
  const std::string dados =
      Linha.Forma == kDadosRegistrador ? LerRegistrador(kDadosRegistradorSchalter, 73) : DadosLeituraX();
  return sch::Valor(sch::Campo(dados, Linha.Inicio, Linha.Tamanho), NomeTotalizador(Linha.Totalizador));
}

int32_t TOrvoECFSchalter::NumUltItem() {
  if (Estado() != devices::estVenda) return 0;
  // The reply is read to its check byte, after the item number at positions 6-8.
  const std::string r = LerRegistrador(sch::Bytes({0xE8, 0x20, 0x20}), 9);
  return static_cast<int32_t>(sch::InteiroLido(sch::Campo(r, 6, 3), "NumUltItem"));
}

void TOrvoECFSchalter::LeituraXSerial(rtl::TStringList& Linhas) {
  Linhas.Clear();
  Linhas.SetText(DadosLeituraX());
}

// ---- Tables ----

void TOrvoECFSchalter::CarregaAliquotas() {
  TOrvoECFClass::CarregaAliquotas();
  try {
    for (int i = 0; i <= 15; ++i) {
      const std::string r = LerRegistrador(std::string(1, '\xE1') + sch::Dois(i), 42);
      const double aliquota = NumeroDaResposta(sch::Campo(r, 5, 5), "Aliquota" + sch::Dois(i));
      if (aliquota <= 0) continue;
      auto a = std::make_unique<TOrvoECFAliquota>();
      a->Indice = sch::Dois(i);
      a->Aliquota = aliquota;
      a->Total = sch::Valor(sch::Campo(r, 11, 16), "Total" + a->Indice);
      if (sch::Campo(r, 4, 1) == "S") a->SetTipo('S');
      FAliquotas->Add(a.release());
    }
  } catch (...) {
    FAliquotas.reset();
    throw;
  }
}

void TOrvoECFSchalter::LerTotaisAliquota() { CarregaAliquotas(); }

TOrvoECFAliquota* TOrvoECFSchalter::AchaICMSAliquota(std::string& AliquotaICMS) {
  const std::string original = AliquotaICMS;
  const char primeiro = original.empty() ? '\0' : original[0];
  const bool antiga = Versao() < 3;
  switch (primeiro) {
    case 'F':
      AliquotaICMS = antiga ? "12" : "16";
      return nullptr;
    case 'I':
      AliquotaICMS = antiga ? "13" : "17";
      return nullptr;
    case 'N':
      AliquotaICMS = antiga ? "14" : "18";
      return nullptr;
    case 'T':
      AliquotaICMS = "T" + foundation::PreencherComZeros(sch::Campo(original, 2, 2), 2);
      break;
    default:
      break;
  }
  return TOrvoECFClass::AchaICMSAliquota(AliquotaICMS);
}

void TOrvoECFSchalter::ProgramaAliquota(double Aliquota, char Tipo, const std::string& Posicao) {
  const std::string valor = NumeroFixo(Aliquota, 4, 2);
  if (Tipo >= 'a' && Tipo <= 'z') Tipo = static_cast<char>(Tipo - 32);
  CarregaAliquotas();
  const std::string indice =
      IndiceLivreSchalter(Posicao, 15, [this](const std::string& i) { return AchaICMSIndice(i) != nullptr; },
                          "Não há espaço para programar novas Aliquotas");
  EnviaComando("\"" + indice + (Tipo == 'S' ? "S" : "T") + valor);
  auto* a = new TOrvoECFAliquota();
  a->Indice = indice;
  a->Aliquota = Aliquota;
  a->SetTipo(Tipo == 'S' ? 'S' : 'T');
  FAliquotas->Add(a);
}

void TOrvoECFSchalter::CarregaFormasPagamento() {
  TOrvoECFClass::CarregaFormasPagamento();
  if (Versao() <= 3) {
    // The older firmware has cash only.
    auto* f = new TOrvoECFFormaPagamento();
    f->Indice = "00";
    f->Descricao = "Dinheiro";
    f->PermiteVinculado = false;
    FFormasPagamento->Add(f);
    return;
  }
  try {
    for (int i = 0; i <= 19; ++i) {
      const std::string r = LerRegistrador(std::string(1, '\xE2') + sch::Dois(i), 48);
      const std::string descricao = sch::TextoLido(sch::Campo(r, 6, 20));
      if (sch::Campo(r, 4, 1) != "S" || descricao.empty()) continue;
      auto f = std::make_unique<TOrvoECFFormaPagamento>();
      f->Indice = sch::Dois(i);
      f->Descricao = descricao;
      f->PermiteVinculado = sch::Campo(r, 5, 1) == "S";
      f->Total = sch::Valor(sch::Campo(r, 27, 20), "Total" + f->Indice);
      FFormasPagamento->Add(f.release());
    }
  } catch (...) {
    FFormasPagamento.reset();
    throw;
  }
}

void TOrvoECFSchalter::LerTotaisFormaPagamento() { CarregaFormasPagamento(); }

void TOrvoECFSchalter::ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado,
                                              const std::string& Posicao) {
  Descricao = TextoFixoECF(Descricao, 20);
  CarregaFormasPagamento();
  const std::string indice =
      IndiceLivreSchalter(Posicao, 19, [this](const std::string& i) { return AchaFPGIndice(i) != nullptr; },
                          "Não há espaço para programar novas Formas de Pagamento");
  EnviaComando("$" + indice + TextoFixoECF(Descricao, 20));
  auto* f = new TOrvoECFFormaPagamento();
  f->Indice = indice;
  f->Descricao = Descricao;
  f->PermiteVinculado = false;
  FFormasPagamento->Add(f);
  if (PermiteVinculado) {
    std::string descricao = Descricao;
    ProgramaComprovanteNaoFiscal(descricao, "V" + indice);
    f->PermiteVinculado = true;
  }
}

void TOrvoECFSchalter::CarregaComprovantesNaoFiscais() {
  TOrvoECFClass::CarregaComprovantesNaoFiscais();
  try {
    for (int i = 0; i <= 19; ++i) {
      const std::string r = LerRegistrador(std::string(1, '\xE3') + sch::Dois(i), 124);
      const std::string descricao = sch::TextoLido(sch::Campo(r, 5, 20));
      if (sch::Campo(r, 4, 1) != "S" || descricao.empty()) continue;
      auto c = std::make_unique<TOrvoECFComprovanteNaoFiscal>();
      c->Indice = sch::Dois(i);
      c->Descricao = descricao;
      c->PermiteVinculado = sch::Campo(r, 30, 1) == "S";
      c->FormaPagamento = sch::Campo(r, 31, 2);
      c->Contador = static_cast<int32_t>(sch::InteiroLido(sch::Campo(r, 34, 6), "Contador" + c->Indice));
      c->Total = sch::Valor(sch::Campo(r, 48, 18), "Total" + c->Indice);
      FComprovantesNaoFiscais->Add(c.release());
    }
  } catch (...) {
    FComprovantesNaoFiscais.reset();
    throw;
  }
}

void TOrvoECFSchalter::LerTotaisComprovanteNaoFiscal() { CarregaComprovantesNaoFiscais(); }

void TOrvoECFSchalter::ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo,
                                                    const std::string& Posicao) {
  std::string tipo = rtl::Utf8UpperCase(Tipo);
  Descricao = TextoFixoECF(Descricao, 20);
  int64_t forma = -1;
  if (tipo.empty()) {
    tipo = "DAC";
  } else {
    forma = sch::Inteiro(tipo, -1);
    const size_t v = tipo.find('V');
    if (forma < 0 && v != std::string::npos) {
      forma = sch::Inteiro(tipo.substr(v + 1, 2), -1);
      if (forma < 0)
        throw EOrvoECFErro("A impressora " + ModeloStr() + " necessita como \r\n" +
                           "parâmetro o Indice de uma Forma de Pagamento para permitir \r\n" + "o Vinculado.\r\n\r\n" +
                           "Experimente passar para o parametro Tipo \r\n" +
                           "o valor \"V01\" onde 01 é o indice da Forma de Pagamento a \r\n" + "ser usada para o Vinculo.");
    }
  }
  std::string descricaoForma;
  if (forma >= 0) {
    tipo = "V";
    if (forma != 99) {
      TOrvoECFFormaPagamento* f = AchaFPGIndice(sch::Dois(forma));
      if (!f) throw EOrvoECFErro("Forma de Pagamento: " + sch::Dois(forma) + " não encontrada.");
      descricaoForma = f->Descricao;
    }
  }
  std::string flags;
  for (char letra : {'D', 'A', 'C', 'P', 'V'}) flags += tipo.find(letra) != std::string::npos ? 'S' : 'N';
  CarregaComprovantesNaoFiscais();
  const std::string indice =
      IndiceLivreSchalter(Posicao, 19, [this](const std::string& i) { return AchaCNFIndice(i) != nullptr; },
                          "Não há espaço para programar novos Comprovantes não Fiscais");
  if (forma > 0 && forma != 99) {
    const std::string pergunta =
        "Atenção. Você irá criar um vinculo entre:\r\nForma de Pagamento: " + descricaoForma + " e o \r\n" +
        "Comprovante não Fiscal: " + Descricao + "\r\n\r\n" +
        "Dessa maneira, toda vez que a Forma de Pagamento for utilizada, será OBRIGATÓRIA a emissao de um "
        "Comprovante Não Fiscal Vinculado. (Consulte o manual da " +
        ModeloStr() + ")\r\n\r\nContinua com a operação ?";
    if (Perguntar(pergunta) != TOrvoRespostaAviso::Sim)
      throw EOrvoECFErro("Programaçao de Comprovante não Fiscal cancelada");
  }
  EnviaComando("#" + indice + TextoFixoECF(Descricao, 20) + std::string(20, ' ') + flags +
               foundation::InteiroComZeros(forma, 2));
  auto* c = new TOrvoECFComprovanteNaoFiscal();
  c->Indice = indice;
  c->Descricao = Descricao;
  c->PermiteVinculado = flags[4] == 'S';
  c->FormaPagamento = foundation::InteiroComZeros(forma, 2);
  FComprovantesNaoFiscais->Add(c);
}

// ---- Registration ----

void RegistrarDriverSchalter() {
  RegistroModelosECF().RegistrarSeAusente(NomeModeloECF(ecfSchalter), [](TOrvoECF& ecf) {
    return std::unique_ptr<TOrvoECFClass>(std::make_unique<TOrvoECFSchalter>(&ecf));
  });
}

}  // namespace orvo::ecf
