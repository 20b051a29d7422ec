// ecf/swedastx/orvo_ecf_swedastx_tabelas.cpp — the Sweda STX printer's tables: tax rates,
// non-taxed totalizers, payment methods, managerial reports and non-fiscal receipt types cut from
// fixed-width registers, their totals and their programming, and the record of the last Z
// reduction read from the printer's Z text.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ecf/ecf_dados_rz.h"
#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "ecf/swedastx/orvo_ecf_swedastx.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

// A field of fixed width (from the 1-based position) as a count, named `Campo`: `padrao` when
// blank (the printer fills a field it does not use with blanks) or, without a default, refused
// like any text that is no whole number.
int32_t InteiroSTX(const std::string& t, int inicio, int tamanho, std::string_view Campo,
                   std::optional<int64_t> padrao = 0) {
  const int64_t v = InteiroDaResposta(CopiaCampo(t, inicio, tamanho), Campo, padrao);
  if (v < 0 || v > INT32_MAX) RespostaIlegivel(Campo, rtl::Trim(CopiaCampo(t, inicio, tamanho)));
  return static_cast<int32_t>(v);
}

// An amount in cents of a fixed-width field; 0 when not a number.
double CentavosSTX(const std::string& t, int inicio, int tamanho) {
  const double v = NumeroDaResposta(rtl::Trim(CopiaCampo(t, inicio, tamanho))) / 100;
  return std::nearbyint(v * 100) / 100;
}

// "dd/mm/yyyy" or "dd/mm/yyyy hh:nn:ss" of the Z text; anything else is the reduction's error,
// naming `Campo`.
TDateTime DataZSTX(const std::string& t, std::string_view Campo) {
  const auto digitos = [&](int inicio, int tamanho) {
    const std::string c = CopiaCampo(t, inicio, tamanho);
    if (static_cast<int>(c.size()) != tamanho || !foundation::ContemSoDigitos(c)) RespostaIlegivel(Campo, t);
    return static_cast<uint16_t>(std::stoi(c));
  };
  if (CopiaCampo(t, 3, 1) != "/" || CopiaCampo(t, 6, 1) != "/") RespostaIlegivel(Campo, t);
  TDateTime r = 0;
  const bool ok = t.size() <= 10 ? rtl::TryEncodeDate(digitos(7, 4), digitos(4, 2), digitos(1, 2), r)
                                 : CopiaCampo(t, 14, 1) == ":" && CopiaCampo(t, 17, 1) == ":" &&
                                       rtl::TryEncodeDateTime(digitos(7, 4), digitos(4, 2), digitos(1, 2), digitos(12, 2),
                                                              digitos(15, 2), digitos(18, 2), 0, r);
  if (!ok) RespostaIlegivel(Campo, t);
  return r;
}

}  // namespace

// ---- Tax rates ----

void TOrvoECFSwedaSTX::CarregaAliquotas() {
  const std::string icms = RegistroLimpo("D4");
  const std::string issqn = RegistroLimpo("E4");
  TOrvoECFClass::CarregaAliquotas();
  const auto adicionar = [this](const std::string& texto, char tipo) {
    const int n = static_cast<int>(texto.size() / 4);
    for (int i = 1; i <= n; ++i) {
      auto* a = new TOrvoECFAliquota();
      a->Sequencia = static_cast<uint8_t>(i);
      a->Indice = std::string(1, tipo) + foundation::InteiroComZeros(i, 2);
      a->Aliquota = NumeroDaResposta(CopiaCampo(texto, 4 * i - 3, 4)) / 100;
      a->SetTipo(tipo);
      FAliquotas->Add(a);
    }
  };
  try {
    adicionar(icms, 'T');
    adicionar(issqn, 'S');
  } catch (...) {
    // A table half read is no table: it is read again at its next use.
    FAliquotas.reset();
    throw;
  }
}

void TOrvoECFSwedaSTX::LerTotaisAliquota() {
  TOrvoECFAliquotas& lista = Aliquotas();
  std::string totais = RegistroLimpo("D2");
  totais += RegistroLimpo("E2");
  // Read whole before any rate takes its total: an answer that does not read changes none.
  std::vector<double> lidos;
  for (int i = 0; i < lista.Count(); ++i) lidos.push_back(CentavosSTX(totais, 13 * i + 1, 13));
  for (int i = 0; i < lista.Count(); ++i) lista[i]->Total = lidos[static_cast<size_t>(i)];
}

TOrvoECFAliquota* TOrvoECFSwedaSTX::AchaICMSAliquota(std::string& AliquotaICMS) {
  const char c = AliquotaICMS.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(AliquotaICMS[0])));
  if (c == 'T' || c == 'S') {
    std::string numero = CopiaCampo(AliquotaICMS, 2, 2);
    numero.insert(0, 2 - numero.size(), '0');
    // The letter in capitals: the base tells an index from a value by "T" and "S".
    AliquotaICMS = std::string(2, c) + numero;
  }
  return TOrvoECFClass::AchaICMSAliquota(AliquotaICMS);
}

void TOrvoECFSwedaSTX::ProgramaAliquota(double Aliquota, char Tipo, const std::string&) {
  EnviaComando("32|" + foundation::FormatarNumeroBrasil(Aliquota, std::string(1, Tipo) + "00.00"));
}

// ---- Non-taxed totalizers ----

void TOrvoECFSwedaSTX::CarregaTotalizadoresNaoTributados() {
  FTotalizadoresNaoTributados = std::make_unique<TOrvoECFTotalizadoresNaoTributados>(true);
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  const std::string h8 = ecf ? ecf->RetornaInfoECF("H8") : RetornaInfoECF("H8");
  static const struct {
    const char* prefixo;
    int32_t padrao;
    char tipo;
  } kGrupos[] = {{"F", 1, 'T'}, {"I", 1, 'T'}, {"N", 1, 'T'}, {"FS", 0, 'S'}, {"IS", 0, 'S'}, {"NS", 0, 'S'}};
  int posicao = 1;
  for (const auto& g : kGrupos) {
    const int32_t quantos = InteiroSTX(h8, posicao++, 1, std::string("H8 ") + g.prefixo, g.padrao);
    for (int32_t i = 1; i <= quantos; ++i) {
      TOrvoECFTotalizadorNaoTributado* t = FTotalizadoresNaoTributados->New();
      t->Indice = g.prefixo + std::to_string(i);
      t->SetTipo(g.tipo);
    }
  }
}

void TOrvoECFSwedaSTX::LerTotaisTotalizadoresNaoTributados() {
  TotalizadoresNaoTributados();
  // Both registers read whole before any totalizer takes its total.
  std::vector<std::pair<TOrvoECFTotalizadorNaoTributado*, double>> lidos;
  const auto ler = [&](const std::string& registrador, std::initializer_list<const char*> indices) {
    const std::string texto = rtl::Trim(RetornaInfoECF(registrador));
    int posicao = 40;
    for (const char* indice : indices) {
      if (TOrvoECFTotalizadorNaoTributado* t = AchaTotalizadorNaoTributadoIndice(indice))
        lidos.emplace_back(t, CentavosSTX(texto, posicao, 13));
      posicao += 13;
    }
  };
  ler("D1", {"F1", "F2", "F3", "N1", "N2", "N3", "I1", "I2", "I3"});
  ler("E1", {"FS1", "FS2", "FS3", "NS1", "NS2", "NS3", "IS1", "IS2", "IS3"});
  for (const auto& [t, total] : lidos) t->Total = total;
}

double TOrvoECFSwedaSTX::SomaNaoTributados(const std::string& Prefixo) {
  LerTotaisTotalizadoresNaoTributados();
  return SomaTotalizadorNaoTributadoIndice(Prefixo);
}


// ---- Payment methods ----

void TOrvoECFSwedaSTX::CarregaFormasPagamento() {
  TOrvoECFClass::CarregaFormasPagamento();
  const std::string b4 = RegistroLimpo("B4");
  const std::string b2 = RetornaInfoECF("B2");
  const int n = static_cast<int>(b4.size() / 21);
  for (int i = 0; i < n; ++i) {
    auto* f = new TOrvoECFFormaPagamento();
    f->Indice = foundation::InteiroComZeros(i + 1, 2);
    f->Descricao = CopiaCampo(b4, 21 * i + 1, 21);
    f->PermiteVinculado = CopiaCampo(b2, i + 1, 1) == "2";
    FFormasPagamento->Add(f);
  }
}

void TOrvoECFSwedaSTX::LerTotaisFormaPagamento() {
  TOrvoECFFormasPagamento& lista = FormasPagamento();
  const std::string b8 = RegistroLimpo("B8");
  std::vector<double> lidos;
  for (int i = 0; i < lista.Count(); ++i) lidos.push_back(CentavosSTX(b8, 13 * i + 1, 13));
  for (int i = 0; i < lista.Count(); ++i) lista[i]->Total = lidos[static_cast<size_t>(i)];
}

void TOrvoECFSwedaSTX::ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado, const std::string&) {
  EnviaComando(std::string("36|") + (PermiteVinculado ? "2" : "0") + "|" + Descricao);
}

// ---- Managerial reports ----

void TOrvoECFSwedaSTX::CarregaRelatoriosGerenciais() {
  TOrvoECFClass::CarregaRelatoriosGerenciais();
  const std::string f1 = RegistroLimpo("F1");
  const std::string f2 = RegistroLimpo("F2");
  const int n = static_cast<int>(f1.size() / 26);
  // The counters are read before any report is listed: one that does not read lists none.
  std::vector<int32_t> contadores;
  for (int i = 0; i < n; ++i) contadores.push_back(InteiroSTX(f2, 4 * i + 1, 4, "Contador"));
  for (int i = 0; i < n; ++i) {
    auto* r = new TOrvoECFRelatorioGerencial();
    r->Indice = foundation::InteiroComZeros(i + 1, 2);
    r->Descricao = CopiaCampo(f1, 26 * i + 1, 25);
    r->Contador = contadores[static_cast<size_t>(i)];
    FRelatoriosGerenciais->Add(r);
  }
}

void TOrvoECFSwedaSTX::LerTotaisRelatoriosGerenciais() { CarregaRelatoriosGerenciais(); }

void TOrvoECFSwedaSTX::ProgramaRelatorioGerencial(std::string& Descricao, const std::string&) {
  EnviaComando("42|" + Descricao);
}

// ---- Non-fiscal receipt types ----

void TOrvoECFSwedaSTX::CarregaComprovantesNaoFiscais() {
  const std::string c4 = RegistroLimpo("C4");
  TOrvoECFClass::CarregaComprovantesNaoFiscais();
  const int n = static_cast<int>(c4.size() / 20);
  for (int i = 0; i < n; ++i) {
    auto* c = new TOrvoECFComprovanteNaoFiscal();
    c->Indice = foundation::InteiroComZeros(i + 1, 2);
    c->Descricao = CopiaCampo(c4, 20 * i + 2, 19);
    FComprovantesNaoFiscais->Add(c);
  }
}

void TOrvoECFSwedaSTX::LerTotaisComprovanteNaoFiscal() {
  TOrvoECFComprovantesNaoFiscais& lista = ComprovantesNaoFiscais();
  const std::string c2 = RetornaInfoECF("C2");
  const std::string c8 = RetornaInfoECF("C8");
  // Read whole before any type takes its figures: an answer that does not read changes none.
  std::vector<std::pair<double, int32_t>> lidos;
  for (int i = 0; i < lista.Count(); ++i) {
    const double total = CentavosSTX(c2, 13 * i + 1, 13);
    lidos.emplace_back(total, InteiroSTX(c8, 4 * i + 1, 4, "Contador"));
  }
  for (int i = 0; i < lista.Count(); ++i) {
    lista[i]->Total = lidos[static_cast<size_t>(i)].first;
    lista[i]->Contador = lidos[static_cast<size_t>(i)].second;
  }
}

void TOrvoECFSwedaSTX::ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo,
                                                   const std::string&) {
  EnviaComando("37|" + Tipo + Descricao);
}

// ---- The last Z reduction ----

double TOrvoECFSwedaSTX::ValorRZ(const std::string& Rotulo, const std::string& TextoZ) {
  std::string chave = Rotulo;
  if (chave.size() < 5) chave.append(5 - chave.size(), ' ');
  const size_t p = TextoZ.find(chave);
  if (p == std::string::npos) return 0;
  return CentavosSTX(TextoZ, static_cast<int>(p + chave.size()) + 1, 18);
}

std::string TOrvoECFSwedaSTX::DadosUltimaReducaoZ() {
  return LerDadosRZOuLimpar(DadosReducaoZClass(), [this] { return LerDadosUltimaReducaoZ(); });
}

std::string TOrvoECFSwedaSTX::LerDadosUltimaReducaoZ() {
  PrepararDadosRZ();
  TOrvoECFDadosRZ& rz = DadosReducaoZClass();
  if (!FAliquotas) LerTotaisAliquota();
  const std::string limpo = LimpaRegistro(EnviaComando("65|9999"));
  const std::string z = limpo.size() > 16 ? limpo.substr(16) : std::string();
  rz.NumeroDeSerie = CopiaCampo(z, 51, 22);
  rz.NumeroDoECF = CopiaCampo(z, 73, 3);
  rz.NumeroDeSerieMFD = CopiaCampo(z, 76, 21);
  rz.CRZ = InteiroSTX(z, 168, 4, "CRZ", std::nullopt);
  rz.DataHoraEmissao = DataZSTX(CopiaCampo(z, 172, 10) + " " + CopiaCampo(z, 183, 8), "DataHoraEmissao");
  rz.COO = InteiroSTX(z, 193, 6, "COO", std::nullopt);
  rz.SetDataDoMovimento(DataZSTX(CopiaCampo(z, 199, 10), "DataDoMovimento"));
  rz.NumeroCOOInicial = CopiaCampo(z, 210, 6);
  rz.CRO = InteiroSTX(z, 216, 4, "CRO", std::nullopt);
  rz.VendaLiquida = CentavosSTX(z, 272, 18);
  rz.TotalOperacaoNaoFiscal = CentavosSTX(z, 344, 18);
  for (const TOrvoECFAliquota* a : Aliquotas()) {
    auto* copia = new TOrvoECFAliquota();
    copia->Assign(*a);
    const auto centesimos = static_cast<int64_t>(std::llround(a->Aliquota * 100));
    copia->Total = ValorRZ(std::string(1, a->Tipo()) + foundation::InteiroComZeros(centesimos, 4), z);
    rz.AdicionaAliquota(copia);
  }
  rz.ValorGrandeTotal = ValorRZ("GT", z);
  rz.ValorVendaBruta = ValorRZ("VB", z);
  rz.DescontoICMS = ValorRZ("DT", z);
  rz.DescontoISSQN = ValorRZ("DS", z);
  rz.AcrescimoICMS = ValorRZ("AT", z);
  rz.AcrescimoISSQN = ValorRZ("AS", z);
  rz.CancelamentoICMS = ValorRZ("CT", z);
  rz.CancelamentoISSQN = ValorRZ("CS", z);
  const auto soma = [&](const std::string& prefixo) {
    return std::nearbyint((ValorRZ(prefixo + "1", z) + ValorRZ(prefixo + "2", z) + ValorRZ(prefixo + "3", z)) * 100) /
           100;
  };
  rz.SubstituicaoTributariaICMS = soma("F");
  rz.NaoTributadoICMS = soma("N");
  rz.IsentoICMS = soma("I");
  rz.SubstituicaoTributariaISSQN = soma("FS");
  rz.NaoTributadoISSQN = soma("NS");
  rz.IsentoISSQN = soma("IS");
  rz.CalculaValoresVirtuais();
  return rz.MontaDadosReducaoZ();
}

}  // namespace orvo::ecf
