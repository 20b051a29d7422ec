// ecf/virtual/orvo_ecf_virtual.cpp — the virtual fiscal printer: coupon record, state file,
// coupon operations, non-fiscal documents, readings and tables.
#include "ecf/virtual/orvo_ecf_virtual.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

constexpr const char* kFim = "*FIM*";
constexpr const char* kVariaveis = "Variaveis";
// The last reduction's record, one line of its text per key.
constexpr const char* kUltimaReducaoZ = "Dados_Ultima_ReducaoZ";
// Two-digit keys hold 100 entries, three-digit ones 1000: a table or list never grows past
// what it can read back.
constexpr int kMaxEntradasDoisDigitos = 100;
constexpr int kMaxItens = 999;

// Numbers and dates of the state file in the fixed Brazilian form, whatever the machine's locale.
std::string TextoFloat(double v) { return rtl::FloatToStr(v, rtl::BrazilianFormatSettings()); }

double LerFloat(const std::string& texto) {
  std::string t = rtl::Trim(texto);
  std::replace(t.begin(), t.end(), ',', '.');
  char* fim = nullptr;
  errno = 0;
  const double v = t.empty() ? 0 : std::strtod(t.c_str(), &fim);
  if (t.empty() || fim != t.c_str() + t.size() || errno == ERANGE)
    throw rtl::EConvertError("'" + texto + "' is not a valid floating point value");
  return v;
}

int32_t LerInteiro(const std::string& texto) {
  int32_t v = 0;
  if (!rtl::TryStrToInt(rtl::Trim(texto), v)) throw rtl::EConvertError("'" + texto + "' is not a valid integer value");
  return v;
}

std::string Zeros(int64_t n, int largura) { return foundation::PreencherComZeros(std::to_string(n), largura); }

double Centavos(double v) { return ArredondarCentavos(v); }

// The parts of a record line ("a|b|c|"); every "|" ends a part.
std::vector<std::string> Partes(const std::string& texto) {
  rtl::TStringList linhas;
  std::string t = texto;
  std::replace(t.begin(), t.end(), '|', '\n');
  linhas.SetText(t);
  std::vector<std::string> partes;
  for (int i = 0; i < linhas.Count(); ++i) partes.push_back(linhas[i]);
  return partes;
}

std::string Aspas(const std::string& t) { return "\"" + t + "\""; }

// Every line feed of a footer becomes carriage return and line feed.
std::string TrocarLFporCRLF(const std::string& texto) {
  std::string r;
  for (char c : texto) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

std::string ChaveLista(int i, int largura) { return Zeros(i, largura); }

}  // namespace

double ArredondarItemECF(double valor, bool arredonda) {
  return arredonda ? foundation::ArredondarNBR5891(valor, 2, 0.00001) : foundation::TruncarCasas(valor, 2);
}

// ---- Coupon record ---------------------------------------------------------------------------

double TOrvoECFVirtualClassItemCupom::TotalBruto() const { return FCupom->ECFVirtualClasse()->RoundECF(Qtd * ValorUnit); }

double TOrvoECFVirtualClassItemCupom::TotalLiquido() const {
  const double bruto = TotalBruto();
  return DescAcres == 0 ? bruto : FCupom->ECFVirtualClasse()->RoundECF(bruto + DescAcres);
}

std::string TOrvoECFVirtualClassItemCupom::AsString() const {
  return std::to_string(Sequencia) + "|" + Codigo + "|" + Descricao + "|" + TextoFloat(Qtd) + "|" +
         TextoFloat(ValorUnit) + "|" + TextoFloat(DescAcres) + "|" + Unidade + "|" + std::to_string(CodDepartamento) +
         "|" + std::to_string(AliqPos) + "|";
}

void TOrvoECFVirtualClassItemCupom::SetAsString(const std::string& AValue) {
  const auto p = Partes(AValue);
  if (p.size() < 9) return;
  Sequencia = LerInteiro(p[0]);
  Codigo = p[1];
  Descricao = p[2];
  Qtd = LerFloat(p[3]);
  ValorUnit = LerFloat(p[4]);
  DescAcres = LerFloat(p[5]);
  Unidade = p[6];
  CodDepartamento = LerInteiro(p[7]);
  AliqPos = LerInteiro(p[8]);
}

std::string TOrvoECFVirtualClassPagamentoCupom::AsString() const {
  return std::to_string(PosFPG) + "|" + TextoFloat(ValorPago) + "|" + Observacao + "|";
}

void TOrvoECFVirtualClassPagamentoCupom::SetAsString(const std::string& AValue) {
  const auto p = Partes(AValue);
  if (p.size() < 3) return;
  PosFPG = LerInteiro(p[0]);
  ValorPago = LerFloat(p[1]);
  Observacao = p[2];
}

std::string TOrvoECFVirtualClassCNFCupom::AsString() const {
  return std::to_string(Sequencia) + "|" + std::to_string(PosCNF) + "|" + TextoFloat(Valor) + "|" + Observacao + "|";
}

void TOrvoECFVirtualClassCNFCupom::SetAsString(const std::string& AValue) {
  const auto p = Partes(AValue);
  if (p.size() < 4) return;
  Sequencia = LerInteiro(p[0]);
  PosCNF = LerInteiro(p[1]);
  Valor = LerFloat(p[2]);
  Observacao = p[3];
}

std::string TOrvoECFVirtualClassAliquotaCupom::AsString() const {
  return std::to_string(AliqPos) + "|" + TextoFloat(AliqValor) + "|" + TextoFloat(Total) + "|" + TextoFloat(Rateio) +
         "|" + std::string(1, Tipo) + "|";
}

void TOrvoECFVirtualClassAliquotaCupom::SetAsString(const std::string& AValue) {
  const auto p = Partes(AValue);
  if (p.size() < 4) return;
  AliqPos = LerInteiro(p[0]);
  AliqValor = LerFloat(p[1]);
  Total = LerFloat(p[2]);
  Rateio = LerFloat(p[3]);
  Tipo = (p.size() > 4 && !p[4].empty() && (p[4][0] == 'S' || p[4][0] == 'T')) ? p[4][0] : 'T';
}

TOrvoECFVirtualClassCupom::TOrvoECFVirtualClassCupom(TOrvoECFVirtualClass* AECFVirtualClasse)
    : FECFVirtualClasse(AECFVirtualClasse) {
  Clear();
}

void TOrvoECFVirtualClassCupom::Clear() {
  FAliquotas.clear();
  FItens.clear();
  FPagamentos.clear();
  FCNFs.clear();
  FTotalPago = FSubtotalICMS = FSubtotalISSQN = FDescAcresSubtotalICMS = FDescAcresSubtotalISSQN = rtl::Currency();
  ChaveDFe.clear();
}

TOrvoECFVirtualClassAliquotaCupom* TOrvoECFVirtualClassCupom::AchaAliquota(int32_t APos) const {
  for (const auto& a : FAliquotas)
    if (a->AliqPos == APos) return a.get();
  return nullptr;
}

void TOrvoECFVirtualClassCupom::VerificaFaixaItem(int32_t NumItem) const {
  if (NumItem < 1 || NumItem > static_cast<int32_t>(FItens.size()))
    throw EOrvoECFErro("Item (" + Zeros(NumItem, 3) + ") fora da Faixa.");
}

TOrvoECFVirtualClassItemCupom* TOrvoECFVirtualClassCupom::VendeItem(const std::string& ACodigo,
                                                                    const std::string& ADescricao, double AQtd,
                                                                    double AValorUnitario, double ADescAcres,
                                                                    const TOrvoECFAliquota& AAliq,
                                                                    const std::string& AUnidade,
                                                                    int32_t ACodDepartamento) {
  if (!FCNFs.empty()) throw EOrvoECFErro("Cupom Não Fiscal já iniciado");
  if (static_cast<int>(FItens.size()) >= kMaxItens) throw EOrvoECFErro("Máximo de Itens já atingido (999)");
  auto item = std::make_unique<TOrvoECFVirtualClassItemCupom>(this);
  item->Sequencia = static_cast<int32_t>(FItens.size()) + 1;
  item->Codigo = ACodigo;
  item->Descricao = ADescricao;
  item->Qtd = AQtd;
  item->ValorUnit = AValorUnitario;
  item->DescAcres = ADescAcres;
  item->Unidade = AUnidade;
  item->CodDepartamento = ACodDepartamento;
  item->AliqPos = AAliq.Sequencia - 1;
  const double liquido = item->TotalLiquido();
  SubtotalDoTipo(AAliq.Tipo()) += liquido;
  TOrvoECFVirtualClassAliquotaCupom* aliq = AchaAliquota(item->AliqPos);
  if (!aliq) {
    auto nova = std::make_unique<TOrvoECFVirtualClassAliquotaCupom>();
    nova->AliqPos = item->AliqPos;
    nova->AliqValor = AAliq.Aliquota;
    nova->Tipo = AAliq.Tipo();
    aliq = nova.get();
    FAliquotas.push_back(std::move(nova));
  }
  aliq->Total = (rtl::Currency(aliq->Total) + rtl::Currency(liquido)).ToDouble();
  FItens.push_back(std::move(item));
  return FItens.back().get();
}

void TOrvoECFVirtualClassCupom::DescAcresItem(int32_t NumItem, double ADescAcres) {
  VerificaFaixaItem(NumItem);
  TOrvoECFVirtualClassItemCupom& item = *FItens[static_cast<size_t>(NumItem - 1)];
  if (item.DescAcres != 0)
    throw EOrvoECFErro("Item (" + Zeros(NumItem, 3) + ") já recebeu Desconto ou Acrescimo.");
  item.DescAcres = FECFVirtualClasse->RoundECF(ADescAcres);
  if (TOrvoECFVirtualClassAliquotaCupom* aliq = AchaAliquota(item.AliqPos)) {
    SubtotalDoTipo(aliq->Tipo) += item.DescAcres;
    aliq->Total = (rtl::Currency(aliq->Total) + rtl::Currency(item.DescAcres)).ToDouble();
  }
}

void TOrvoECFVirtualClassCupom::CancelaDescontoAcrescimoItem(int32_t NumItem, const std::string&) {
  VerificaFaixaItem(NumItem);
  TOrvoECFVirtualClassItemCupom& item = *FItens[static_cast<size_t>(NumItem - 1)];
  if (item.DescAcres == 0)
    throw EOrvoECFErro("Item (" + Zeros(NumItem, 3) + ") não possui Desconto ou Acrescimo.");
  if (TOrvoECFVirtualClassAliquotaCupom* aliq = AchaAliquota(item.AliqPos)) {
    SubtotalDoTipo(aliq->Tipo) -= item.DescAcres;
    aliq->Total = (rtl::Currency(aliq->Total) - rtl::Currency(item.DescAcres)).ToDouble();
  }
}

bool TOrvoECFVirtualClassCupom::CancelaItem(int32_t NumItem) {
  VerificaFaixaItem(NumItem);
  TOrvoECFVirtualClassItemCupom& item = *FItens[static_cast<size_t>(NumItem - 1)];
  const double liquido = item.TotalLiquido();
  item.Qtd = 0;
  item.DescAcres = 0;
  auto it = std::find_if(FAliquotas.begin(), FAliquotas.end(), [&](const auto& a) { return a->AliqPos == item.AliqPos; });
  // An item whose rate entry went with an earlier cancellation has no subtotal to take from.
  if (it == FAliquotas.end()) return false;
  SubtotalDoTipo((*it)->Tipo) -= liquido;
  (*it)->Total = (rtl::Currency((*it)->Total) - rtl::Currency(liquido)).ToDouble();
  if ((*it)->Total <= 0) FAliquotas.erase(it);
  return true;
}

TOrvoECFVirtualClassPagamentoCupom* TOrvoECFVirtualClassCupom::EfetuaPagamento(double AValor,
                                                                               const std::string& AObservacao,
                                                                               int32_t APosFPG) {
  if (static_cast<int>(FPagamentos.size()) >= kMaxItens) throw EOrvoECFErro("Máximo de Pagamentos já atingido (999)");
  const double valor = FECFVirtualClasse->RoundECF(AValor);
  auto pagamento = std::make_unique<TOrvoECFVirtualClassPagamentoCupom>();
  pagamento->PosFPG = APosFPG;
  pagamento->ValorPago = std::fabs(valor);
  pagamento->Observacao = AObservacao;
  if (valor > 0) FTotalPago += valor;
  FPagamentos.push_back(std::move(pagamento));
  return FPagamentos.back().get();
}

TOrvoECFVirtualClassCNFCupom* TOrvoECFVirtualClassCupom::RegistraCNF(rtl::Currency AValor,
                                                                     const std::string& AObservacao, int32_t APosCNF) {
  if (!FItens.empty()) throw EOrvoECFErro("Cupom de venda já iniciado");
  // Two-digit keys: a 101st entry would be lost when the state file is read back.
  if (static_cast<int>(FCNFs.size()) >= kMaxEntradasDoisDigitos)
    throw EOrvoECFErro("Máximo de Comprovantes Não Fiscais já atingido (100)");
  auto cnf = std::make_unique<TOrvoECFVirtualClassCNFCupom>();
  cnf->Sequencia = static_cast<int32_t>(FCNFs.size()) + 1;
  cnf->Valor = FECFVirtualClasse->RoundECF(AValor.ToDouble());
  cnf->PosCNF = APosCNF;
  cnf->Observacao = AObservacao;
  FSubtotalICMS += cnf->Valor;
  FCNFs.push_back(std::move(cnf));
  return FCNFs.back().get();
}

void TOrvoECFVirtualClassCupom::CancelaCNF(int32_t NumItem) {
  if (NumItem < 1 || NumItem > static_cast<int32_t>(FCNFs.size()))
    throw EOrvoECFErro("Item (" + Zeros(NumItem, 3) + ") fora da Faixa.");
  TOrvoECFVirtualClassCNFCupom& cnf = *FCNFs[static_cast<size_t>(NumItem - 1)];
  FSubtotalICMS -= cnf.Valor;
  cnf.Valor = 0;
}

void TOrvoECFVirtualClassCupom::SetDescAcresSubtotal(rtl::Currency AValue) {
  const rtl::Currency atual = DescAcresSubtotal();
  if (AValue == atual) return;
  if (atual != rtl::Currency()) throw EOrvoECFErro("Desconto/Acrescimo de SubTotal já foi informado");
  if (AValue == rtl::Currency() || FAliquotas.empty()) return;
  const double percentual = foundation::TruncarCasas(AValue.ToDouble() / SubTotal().ToDouble() * 100, 2);
  rtl::Currency soma;
  for (const auto& a : FAliquotas) {
    a->Rateio = foundation::TruncarCasas(percentual / 100 * a->Total, 2);
    ParcelaDoTipo(a->Tipo) += a->Rateio;
    SubtotalDoTipo(a->Tipo) += a->Rateio;
    soma += a->Rateio;
  }
  const rtl::Currency resto = AValue - soma;
  if (resto == rtl::Currency()) return;
  // The rest goes to the largest total; a tie to the larger rate; the first entry otherwise.
  TOrvoECFVirtualClassAliquotaCupom* escolhida = nullptr;
  double maior_total = 0, maior_aliquota = 0;
  for (const auto& a : FAliquotas) {
    if (a->Total > maior_total || (a->Total == maior_total && a->AliqValor > maior_aliquota)) {
      escolhida = a.get();
      maior_total = a->Total;
      maior_aliquota = a->AliqValor;
    }
  }
  if (!escolhida) escolhida = FAliquotas.front().get();
  escolhida->Rateio = (rtl::Currency(escolhida->Rateio) + resto).ToDouble();
  ParcelaDoTipo(escolhida->Tipo) += resto;
  SubtotalDoTipo(escolhida->Tipo) += resto;
}

void TOrvoECFVirtualClassCupom::SaveToINI(rtl::TMemIniFile& AIni) const {
  AIni.WriteString(kVariaveis, "ChaveCupom", ChaveDFe);
  AIni.WriteString("Cupom", "DescontoAcrescimo", TextoFloat(FDescAcresSubtotalICMS.ToDouble()));
  AIni.WriteString("Cupom", "DescontoAcrescimoISSQN", TextoFloat(FDescAcresSubtotalISSQN.ToDouble()));
  AIni.WriteString("Cupom", "Subtotal", TextoFloat(FSubtotalICMS.ToDouble()));
  AIni.WriteString("Cupom", "SubTotalISSQN", TextoFloat(FSubtotalISSQN.ToDouble()));
  AIni.WriteString("Cupom", "TotalPago", TextoFloat(FTotalPago.ToDouble()));
  for (size_t i = 0; i < FItens.size(); ++i)
    AIni.WriteString("Cupom_Items", ChaveLista(static_cast<int>(i), 3), FItens[i]->AsString());
  for (size_t i = 0; i < FPagamentos.size(); ++i)
    AIni.WriteString("Cupom_Pagamentos", ChaveLista(static_cast<int>(i), 3), FPagamentos[i]->AsString());
  for (size_t i = 0; i < FCNFs.size(); ++i)
    AIni.WriteString("Cupom_Comprovantes_Nao_Fiscais", ChaveLista(static_cast<int>(i), 2), FCNFs[i]->AsString());
  for (size_t i = 0; i < FAliquotas.size(); ++i)
    AIni.WriteString("Cupom_Aliquotas", ChaveLista(static_cast<int>(i), 2), FAliquotas[i]->AsString());
}

namespace {
// Reads the keys of a list section until the first missing one (or one holding "*FIM*").
template <class F>
void LerLista(const rtl::TMemIniFile& ini, const char* secao, int largura, int maximo, F&& ler) {
  for (int i = 0; i < maximo; ++i) {
    const std::string valor = ini.ReadString(secao, ChaveLista(i, largura), kFim);
    if (valor == kFim) break;
    ler(valor);
  }
}
}  // namespace

void TOrvoECFVirtualClassCupom::LoadFromINI(const rtl::TMemIniFile& AIni) {
  Clear();
  ChaveDFe = AIni.ReadString(kVariaveis, "ChaveCupom", "");
  FDescAcresSubtotalICMS = LerFloat(AIni.ReadString("Cupom", "DescontoAcrescimo", "0"));
  FDescAcresSubtotalISSQN = LerFloat(AIni.ReadString("Cupom", "DescontoAcrescimoISSQN", "0"));
  LerLista(AIni, "Cupom_Aliquotas", 2, kMaxEntradasDoisDigitos, [&](const std::string& v) {
    auto a = std::make_unique<TOrvoECFVirtualClassAliquotaCupom>();
    a->SetAsString(v);
    FAliquotas.push_back(std::move(a));
  });
  LerLista(AIni, "Cupom_Items", 3, 1000, [&](const std::string& v) {
    auto item = std::make_unique<TOrvoECFVirtualClassItemCupom>(this);
    item->SetAsString(v);
    if (item->Qtd > 0)
      if (TOrvoECFVirtualClassAliquotaCupom* a = AchaAliquota(item->AliqPos)) SubtotalDoTipo(a->Tipo) += item->TotalLiquido();
    FItens.push_back(std::move(item));
  });
  LerLista(AIni, "Cupom_Pagamentos", 3, 1000, [&](const std::string& v) {
    auto p = std::make_unique<TOrvoECFVirtualClassPagamentoCupom>();
    p->SetAsString(v);
    // The change is stored as a payment remarked "TROCO": it never counts as paid.
    if (rtl::Utf8UpperCase(p->Observacao) != "TROCO" && p->ValorPago > 0) FTotalPago += p->ValorPago;
    FPagamentos.push_back(std::move(p));
  });
  LerLista(AIni, "Cupom_Comprovantes_Nao_Fiscais", 2, kMaxEntradasDoisDigitos, [&](const std::string& v) {
    auto c = std::make_unique<TOrvoECFVirtualClassCNFCupom>();
    c->SetAsString(v);
    FSubtotalICMS += c->Valor;
    FCNFs.push_back(std::move(c));
  });
  FSubtotalICMS += FDescAcresSubtotalICMS;
  FSubtotalISSQN += FDescAcresSubtotalISSQN;
}

// ---- The driver ------------------------------------------------------------------------------

TOrvoECFVirtualClass::TOrvoECFVirtualClass(TOrvoECFVirtual* AECFVirtual)
    : TOrvoECFClass(AECFVirtual, SemDispositivo{}), fpCupom(std::make_unique<TOrvoECFVirtualClassCupom>(this)) {
  FModeloStr = "ECFVirtual";
  fpDia = rtl::Now();
  Operador.clear();
  IdentificaConsumidorRodape = true;
  NumMaxLinhasRodape = 0;
  ArredondaItemMFD = true;
}

TOrvoECFVirtualClass::~TOrvoECFVirtualClass() = default;

double TOrvoECFVirtualClass::RoundECF(double AValue) const { return ArredondarItemECF(AValue, ArredondaItemMFD); }

void TOrvoECFVirtualClass::SetNumECF(int32_t AValue) {
  if (AValue != fpNumECF) fpNumECF = std::clamp(AValue, 1, 999);
}

void TOrvoECFVirtualClass::SetNumCRO(int32_t AValue) {
  if (AValue != fpNumCRO) fpNumCRO = std::clamp(AValue, 1, 999);
}

std::string TOrvoECFVirtualClass::ChaveCupom() const { return fpCupom->ChaveDFe; }
void TOrvoECFVirtualClass::SetChaveCupom(const std::string& AValue) { fpCupom->ChaveDFe = AValue; }

std::string TOrvoECFVirtualClass::NomeArqINIPadrao() {
  std::string pasta = PastaDados.empty() ? foundation::PastaDoPrograma() : PastaDados;
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  return pasta + "orvoecf" + Zeros(fpNumECF, 3) + ".ini";
}

void TOrvoECFVirtualClass::Ativar() {
  if (Ativo()) return;
  GravaLog("\r\n" + std::string(80, '-') + "\r\nATIVAR - " + rtl::FormatDateTime("dd/mm/yy hh:nn:ss:zzz", rtl::Now()) +
           " - Modelo: " + ModeloStr() + "\r\n" + std::string(80, '-') + "\r\n");
  FAtivo = true;
  FEstado = devices::estDesconhecido;
  try {
    LeArqINI();
    AjustaTabelasAtivacao();
  } catch (...) {
    Desativar();
    throw;
  }
}

void TOrvoECFVirtualClass::Desativar() { TOrvoECFClass::Desativar(); }

// ---- State file ----

void TOrvoECFVirtualClass::LeArqINI() {
  GravaLog("LeArqINI");
  if (fpNomeArqINI.empty()) fpNomeArqINI = NomeArqINIPadrao();
  rtl::TStringList conteudo;
  bool tratado = false;
  if (QuandoLerArqINI) QuandoLerArqINI(conteudo, tratado);
  if (!tratado) CarregaArqINI(conteudo);
  INItoClass(conteudo);
}

void TOrvoECFVirtualClass::GravaArqINI() {
  GravaLog("GravaArqINI");
  if (fpNomeArqINI.empty()) fpNomeArqINI = NomeArqINIPadrao();
  rtl::TStringList conteudo;
  bool tratado = false;
  ClasstoINI(conteudo);
  if (QuandoGravarArqINI) QuandoGravarArqINI(conteudo, tratado);
  if (!tratado) SalvaArqINI(conteudo);
}

void TOrvoECFVirtualClass::CarregaArqINI(rtl::TStringList& ConteudoINI) {
  if (!std::filesystem::exists(fpNomeArqINI)) CriarMemoriaInicial();
  ConteudoINI.SetText(rtl::LoadFileBytes(fpNomeArqINI));
}

void TOrvoECFVirtualClass::SalvaArqINI(const rtl::TStringList& ConteudoINI) {
  // A state file the user made read-only is not replaced behind their back.
  if (std::filesystem::exists(fpNomeArqINI) && ::access(fpNomeArqINI.c_str(), W_OK) != 0)
    throw rtl::EFCreateError("Cannot create file \"" + fpNomeArqINI + "\". Permission denied");
  rtl::SaveFileBytesAtomically(fpNomeArqINI, ConteudoINI.Text());
}

void TOrvoECFVirtualClass::INItoClass(const rtl::TStringList& ConteudoINI) {
  GravaLog("INItoClass");
  rtl::TMemIniFile ini;
  ini.SetStrings(ConteudoINI);
  auto inteiro = [&](const char* chave, int32_t& campo) { campo = ini.ReadInteger(kVariaveis, chave, campo); };
  auto real = [&](const char* chave, double& campo) {
    if (const std::string* v = ini.FindValue(kVariaveis, chave)) campo = LerFloat(*v);
  };
  int32_t estado = FEstado;
  inteiro("Estado", estado);
  FEstado = static_cast<TOrvoECFEstado>(estado);
  inteiro("NumCupom", fpNumCOO);
  inteiro("NumGNF", fpNumGNF);
  inteiro("NumGRG", fpNumGRG);
  inteiro("NumCDC", fpNumCDC);
  inteiro("NumCER", fpNumCER);
  real("GrandeTotal", fpGrandeTotal);
  real("VendaBruta", fpVendaBruta);
  inteiro("NumCCF", fpNumCCF);
  if (const std::string* v = ini.FindValue(kVariaveis, "DiaMovimento"))
    fpDia = rtl::StrToDate(*v, rtl::BrazilianFormatSettings());
  fpVerao = ini.ReadBool(kVariaveis, "HorarioVerao", fpVerao);
  inteiro("ReducoesZ", fpReducoesZ);
  inteiro("LeiturasX", fpLeiturasX);
  inteiro("COOInicial", fpCOOInicial);
  inteiro("COOFinal", fpCOOFinal);
  inteiro("CuponsCancelados", fpCuponsCancelados);
  real("CuponsCanceladosTotal", fpCuponsCanceladosTotalICMS);
  real("CuponsCanceladosTotalISSQN", fpCuponsCanceladosTotalISSQN);
  inteiro("CNFCancelados", fpCNFCancelados);
  real("CNFCanceladosTotal", fpCNFCanceladosTotal);
  inteiro("CuponsCanceladosEmAberto", fpCuponsCanceladosEmAberto);
  real("CuponsCanceladosEmAbertoTotal", fpCuponsCanceladosEmAbertoTotalICMS);
  real("CuponsCanceladosEmAbertoTotalISSQN", fpCuponsCanceladosEmAbertoTotalISSQN);
  real("TotalDescontos", fpTotalDescontosICMS);
  real("TotalAcrescimos", fpTotalAcrescimosICMS);
  real("TotalDescontosISSQN", fpTotalDescontosISSQN);
  real("TotalAcrescimosISSQN", fpTotalAcrescimosISSQN);
  Operador = ini.ReadString(kVariaveis, "Operador", Operador);
  fpPAF = ini.ReadString(kVariaveis, "PAF", fpPAF);

  FAliquotas = std::make_unique<TOrvoECFAliquotas>(true);
  LerLista(ini, "Aliquotas", 2, INT32_MAX, [&](const std::string& v) {
    auto* a = new TOrvoECFAliquota();
    a->SetAsString(v);
    FAliquotas->Add(a);
  });
  FFormasPagamento = std::make_unique<TOrvoECFFormasPagamento>(true);
  LerLista(ini, "Formas_Pagamento", 2, INT32_MAX, [&](const std::string& v) { FFormasPagamento->New()->SetAsString(v); });
  FRelatoriosGerenciais = std::make_unique<TOrvoECFRelatoriosGerenciais>(true);
  LerLista(ini, "Relatorios_Gerenciais", 2, INT32_MAX,
           [&](const std::string& v) { FRelatoriosGerenciais->New()->SetAsString(v); });
  FComprovantesNaoFiscais = std::make_unique<TOrvoECFComprovantesNaoFiscais>(true);
  LerLista(ini, "Comprovantes_nao_Fiscais", 2, INT32_MAX,
           [&](const std::string& v) { FComprovantesNaoFiscais->New()->SetAsString(v); });
  fpCupom->LoadFromINI(ini);
  std::string ultimaZ;
  LerLista(ini, kUltimaReducaoZ, 3, INT32_MAX, [&](const std::string& v) {
    const bool entreAspas = v.size() >= 2 && v.front() == '"' && v.back() == '"';
    ultimaZ += (entreAspas ? v.substr(1, v.size() - 2) : v) + "\r\n";
  });
  fpDadosUltimaReducaoZ = ultimaZ;
}

void TOrvoECFVirtualClass::ClasstoINI(rtl::TStringList& ConteudoINI) {
  GravaLog("ClasstoINI");
  rtl::TMemIniFile ini;
  ini.SetStrings(ConteudoINI);
  auto inteiro = [&](const char* chave, int32_t v) { ini.WriteString(kVariaveis, chave, std::to_string(v)); };
  auto real = [&](const char* chave, double v) { ini.WriteString(kVariaveis, chave, TextoFloat(v)); };
  inteiro("Estado", FEstado);
  inteiro("NumCupom", fpNumCOO);
  inteiro("NumGNF", fpNumGNF);
  inteiro("NumGRG", fpNumGRG);
  inteiro("NumCDC", fpNumCDC);
  inteiro("NumCER", fpNumCER);
  real("GrandeTotal", fpGrandeTotal);
  real("VendaBruta", fpVendaBruta);
  inteiro("NumCCF", fpNumCCF);
  ini.WriteString(kVariaveis, "DiaMovimento", rtl::FormatDateTime("dd/mm/yyyy", fpDia, rtl::BrazilianFormatSettings()));
  ini.WriteBool(kVariaveis, "HorarioVerao", fpVerao);
  inteiro("ReducoesZ", fpReducoesZ);
  inteiro("LeiturasX", fpLeiturasX);
  inteiro("COOInicial", fpCOOInicial);
  inteiro("COOFinal", fpCOOFinal);
  inteiro("CuponsCancelados", fpCuponsCancelados);
  real("CuponsCanceladosTotal", fpCuponsCanceladosTotalICMS);
  real("CuponsCanceladosTotalISSQN", fpCuponsCanceladosTotalISSQN);
  inteiro("CNFCancelados", fpCNFCancelados);
  real("CNFCanceladosTotal", fpCNFCanceladosTotal);
  inteiro("CuponsCanceladosEmAberto", fpCuponsCanceladosEmAberto);
  real("CuponsCanceladosEmAbertoTotal", fpCuponsCanceladosEmAbertoTotalICMS);
  real("CuponsCanceladosEmAbertoTotalISSQN", fpCuponsCanceladosEmAbertoTotalISSQN);
  real("TotalDescontos", fpTotalDescontosICMS);
  real("TotalAcrescimos", fpTotalAcrescimosICMS);
  real("TotalDescontosISSQN", fpTotalDescontosISSQN);
  real("TotalAcrescimosISSQN", fpTotalAcrescimosISSQN);
  ini.WriteString(kVariaveis, "Operador", Operador);
  ini.WriteString(kVariaveis, "PAF", fpPAF);
  fpCupom->SaveToINI(ini);
  auto tabela = [&](const char* secao, const auto& lista) {
    if (!lista) return;
    for (int i = 0; i < lista->Count(); ++i) ini.WriteString(secao, ChaveLista(i, 2), (*lista)[i]->AsString());
  };
  tabela("Formas_Pagamento", FFormasPagamento);
  tabela("Relatorios_Gerenciais", FRelatoriosGerenciais);
  tabela("Comprovantes_nao_Fiscais", FComprovantesNaoFiscais);
  tabela("Aliquotas", FAliquotas);
  rtl::TStringList ultimaZ;
  ultimaZ.SetText(fpDadosUltimaReducaoZ);
  // Each line between double quotes, so that the blanks at its ends are kept.
  for (int i = 0; i < ultimaZ.Count(); ++i)
    ini.WriteString(kUltimaReducaoZ, ChaveLista(i, 3), "\"" + ultimaZ[i] + "\"");
  ConteudoINI.Clear();
  ini.GetStrings(ConteudoINI);
}

void TOrvoECFVirtualClass::CriarMemoriaInicial() {
  GravaLog("CriarMemoriaInicial");
  if (fpNumSerie.empty()) {
    try {
      fpNumSerie = "ORVO01NF" + rtl::FormatDateTime("ddmmyyhhnnss", rtl::Now()) + " ";
    } catch (const std::exception&) {
      // A serial that cannot be formed stays empty; the application may set one.
    }
  }
  CriaAliquotasPadrao();
  CriaFormasPagamentoPadrao();
  FRelatoriosGerenciais = std::make_unique<TOrvoECFRelatoriosGerenciais>(true);
  FComprovantesNaoFiscais = std::make_unique<TOrvoECFComprovantesNaoFiscais>(true);
  auto cnf = [&](const char* indice, const char* descricao) {
    TOrvoECFComprovanteNaoFiscal* c = FComprovantesNaoFiscais->New();
    c->Indice = indice;
    c->Descricao = descricao;
  };
  cnf("01", "SANGRIA");
  cnf("02", "SUPRIMENTO");
  TOrvoECFRelatorioGerencial* rg = FRelatoriosGerenciais->New();
  rg->Indice = "01";
  rg->Descricao = "DIVERSOS";
  GravaArqINI();
}

void TOrvoECFVirtualClass::CriaAliquotasPadrao() {
  FAliquotas = std::make_unique<TOrvoECFAliquotas>(true);
  for (const char* indice : {"F1", "I1", "N1", "FS1", "IS1", "NS1"}) {
    auto* a = new TOrvoECFAliquota();
    a->Indice = indice;
    a->SetTipo(indice[1] == 'S' ? 'S' : 'T');
    FAliquotas->Add(a);
  }
}

void TOrvoECFVirtualClass::CriaFormasPagamentoPadrao() {
  FFormasPagamento = std::make_unique<TOrvoECFFormasPagamento>(true);
  auto fpg = [&](const char* indice, const char* descricao) {
    TOrvoECFFormaPagamento* f = FFormasPagamento->New();
    f->Indice = indice;
    f->Descricao = descricao;
    f->PermiteVinculado = false;
  };
  fpg("00", "TROCO");
  fpg("01", "DINHEIRO");
}

void TOrvoECFVirtualClass::AjustaTabelasAtivacao() {
  MFD = true;
  const TOrvoECFAliquotas& a = Aliquotas();
  if (a.Count() < 6 || a[3]->Indice != "FS1" || a[4]->Indice != "IS1" || a[5]->Indice != "NS1") ReorganizaAliquotas();
  const TOrvoECFFormasPagamento& f = FormasPagamento();
  if (f.Count() < 2 || f[0]->Indice != "00") ReorganizaFormasPagamento();
}

void TOrvoECFVirtualClass::ReorganizaAliquotas() {
  std::unique_ptr<TOrvoECFAliquotas> antigas = std::move(FAliquotas);
  CriaAliquotasPadrao();
  for (int i = 0; antigas && i < antigas->Count(); ++i) {
    if (i < 3) {
      (*FAliquotas)[i]->Total = (*antigas)[i]->Total;
      continue;
    }
    auto* a = new TOrvoECFAliquota();
    a->Assign(*(*antigas)[i]);
    a->Indice = Zeros(FAliquotas->Count() + 1, 2);
    FAliquotas->Add(a);
  }
  GravaArqINI();
}

void TOrvoECFVirtualClass::ReorganizaFormasPagamento() {
  std::unique_ptr<TOrvoECFFormasPagamento> antigas = std::move(FFormasPagamento);
  CriaFormasPagamentoPadrao();
  if (antigas && antigas->Count() > 0) (*FFormasPagamento)[1]->Total = (*antigas)[0]->Total;
  for (int i = 1; antigas && i < antigas->Count(); ++i) FFormasPagamento->New()->Assign(*(*antigas)[i]);
  GravaArqINI();
}

void TOrvoECFVirtualClass::RecarregarAposFalha() {
  try {
    LeArqINI();
  } catch (const std::exception& e) {
    // The first error is the one the caller needs; this one goes to the log.
    GravaLog(std::string("LeArqINI após falha: ") + e.what());
  }
}

// ---- Queries ----

std::string TOrvoECFVirtualClass::NumCupom() {
  const std::string v = Zeros(fpNumCOO, 6);
  LogConsulta("GetNumCupom: ", v);
  return v;
}
std::string TOrvoECFVirtualClass::NumGNF() {
  const std::string v = Zeros(fpNumGNF, 6);
  LogConsulta("GetNumGNF: ", v);
  return v;
}
std::string TOrvoECFVirtualClass::NumGRG() {
  const std::string v = Zeros(fpNumGRG, 6);
  LogConsulta("GetNumGRG: ", v);
  return v;
}
std::string TOrvoECFVirtualClass::NumCDC() {
  const std::string v = Zeros(fpNumCDC, 6);
  LogConsulta("GetNumCDC: ", v);
  return v;
}
std::string TOrvoECFVirtualClass::NumCCF() {
  const std::string v = Zeros(fpNumCCF, 6);
  LogConsulta("GetNumCCF: ", v);
  return v;
}
std::string TOrvoECFVirtualClass::NumCFC() {
  const std::string v = Zeros(fpCuponsCancelados + fpCuponsCanceladosEmAberto, 6);
  LogConsulta("GetNumCFC: ", v);
  return v;
}
std::string TOrvoECFVirtualClass::NumGNFC() {
  const std::string v = Zeros(fpCNFCancelados, 6);
  LogConsulta("GetNumGNFC: ", v);
  return v;
}
std::string TOrvoECFVirtualClass::NumCOOInicial() {
  // The day's first document; a memory kept before the first day was opened holds 0 for it.
  const std::string v = Zeros(fpCOOInicial > 0 ? fpCOOInicial : 1, 6);
  LogConsulta("GetNumCOOInicial: ", v);
  return v;
}
std::string TOrvoECFVirtualClass::NumCRZ() {
  const std::string v = Zeros(fpReducoesZ, 6);
  LogConsulta("GetNumCRZ: ", v);
  return v;
}
std::string TOrvoECFVirtualClass::NumECF() {
  const std::string v = Zeros(fpNumECF, 3);
  LogConsulta("GetNumECF: ", v);
  return v;
}
std::string TOrvoECFVirtualClass::NumCRO() {
  const std::string v = Zeros(fpNumCRO, 3);
  LogConsulta("GetNumCRO: ", v);
  return v;
}
int32_t TOrvoECFVirtualClass::NumUltItem() {
  const auto v = static_cast<int32_t>(fpCupom->Itens().size());
  LogConsulta("GetNumUltimoItem: ", std::to_string(v));
  return v;
}
std::string TOrvoECFVirtualClass::NumReducoesZRestantes() {
  LogConsulta("GetNumReducoesZRestantes: ", "9999");
  return "9999";
}
std::string TOrvoECFVirtualClass::NumSerie() {
  LogConsulta("GetNumSerie: ", fpNumSerie);
  return fpNumSerie;
}
std::string TOrvoECFVirtualClass::CNPJ() {
  LogConsulta("GetCNPJ: ", fpCNPJ);
  return fpCNPJ;
}
std::string TOrvoECFVirtualClass::IE() {
  LogConsulta("GetIE: ", fpIE);
  return fpIE;
}
std::string TOrvoECFVirtualClass::IM() {
  LogConsulta("GetIM: ", fpIM);
  return fpIM;
}
std::string TOrvoECFVirtualClass::PAF() {
  LogConsulta("GetPAF: ", fpPAF);
  return fpPAF;
}
std::string TOrvoECFVirtualClass::UsuarioAtual() {
  LogConsulta("GetUsuarioAtual: ", "0001");
  return "0001";
}
std::string TOrvoECFVirtualClass::SubModeloECF() {
  LogConsulta("GetSubModeloECF: ", "Virtual");
  return "Virtual";
}
std::string TOrvoECFVirtualClass::NumVersao() {
  LogConsulta("GetNumVersao: ", "0.9.0a");
  return "0.9.0a";
}
TDateTime TOrvoECFVirtualClass::DataHora() {
  const TDateTime v = rtl::Now();
  LogConsulta("GetDataHora: ", rtl::DateTimeToStr(v));
  return v;
}
TDateTime TOrvoECFVirtualClass::DataHoraSB() {
  const TDateTime v = rtl::EncodeDate(2013, 12, 30) + rtl::EncodeTime(11, 12, 0, 0);
  LogConsulta("GetDataHoraSB: ", rtl::DateTimeToStr(v));
  return v;
}
TDateTime TOrvoECFVirtualClass::DataMovimento() {
  LogConsulta("GetDataMovimento: ", rtl::DateTimeToStr(fpDia));
  return fpDia;
}

namespace {
double DuasCasas(double v) { return ArredondarCentavos(v); }
// The change given is kept as the total of the "00" entry, "TROCO".
double TotalDaFormaDeTroco(const TOrvoECFFormasPagamento& formas) {
  for (const TOrvoECFFormaPagamento* f : formas)
    if (f->Indice == "00") return f->Total;
  return 0;
}
}  // namespace

#define ORVO_CONSULTA_VALOR(Nome, Texto, Expressao) \
  double TOrvoECFVirtualClass::Nome() {             \
    const double v = DuasCasas(Expressao);          \
    LogConsulta(Texto, TextoFloat(v));              \
    return v;                                       \
  }
ORVO_CONSULTA_VALOR(Subtotal, "GetSubTotal: ", fpCupom->SubTotal().ToDouble())
ORVO_CONSULTA_VALOR(TotalPago, "GetTotalPago: ", fpCupom->TotalPago().ToDouble())
#undef ORVO_CONSULTA_VALOR

double TOrvoECFVirtualClass::Total(TTotalizador Totalizador) {
  double v = 0;
  switch (Totalizador) {
    case totGrandeTotal: v = fpGrandeTotal; break;
    case totVendaBruta: v = fpVendaBruta; break;
    case totDescontos: v = fpTotalDescontosICMS; break;
    case totAcrescimos: v = fpTotalAcrescimosICMS; break;
    case totDescontosISSQN: v = fpTotalDescontosISSQN; break;
    case totAcrescimosISSQN: v = fpTotalAcrescimosISSQN; break;
    case totCancelamentos: v = fpCuponsCanceladosTotalICMS; break;
    case totCancelamentosISSQN: v = fpCuponsCanceladosTotalISSQN; break;
    case totCancelamentosEmAberto: v = fpCuponsCanceladosEmAbertoTotalICMS; break;
    case totCancelamentosEmAbertoISSQN: v = fpCuponsCanceladosEmAbertoTotalISSQN; break;
    case totCancelamentosOPNF: v = fpCNFCanceladosTotal; break;
    case totSubstituicaoTributaria: v = AliquotaDaPosicao(0)->Total; break;
    case totIsencao: v = AliquotaDaPosicao(1)->Total; break;
    case totNaoTributado: v = AliquotaDaPosicao(2)->Total; break;
    case totSubstituicaoTributariaISSQN: v = AliquotaDaPosicao(3)->Total; break;
    case totIsencaoISSQN: v = AliquotaDaPosicao(4)->Total; break;
    case totNaoTributadoISSQN: v = AliquotaDaPosicao(5)->Total; break;
    case totTroco: v = TotalDaFormaDeTroco(FormasPagamento()); break;
    default: return TOrvoECFClass::Total(Totalizador);
  }
  v = DuasCasas(v);
  LogConsulta(std::string("Get") + NomeTotalizador(Totalizador) + ": ", TextoFloat(v));
  return v;
}

bool TOrvoECFVirtualClass::Arredonda() {
  LogConsulta("GetArredonda: ", ArredondaItemMFD ? "-1" : "0");
  return ArredondaItemMFD;
}

bool TOrvoECFVirtualClass::HorarioVerao() {
  LogConsulta("GetHorarioVerao: ", fpVerao ? "-1" : "0");
  return fpVerao;
}

TOrvoECFAliquota* TOrvoECFVirtualClass::AliquotaDaPosicao(int32_t pos) {
  TOrvoECFAliquotas& a = Aliquotas();
  if (pos < 0 || pos >= a.Count()) throw EOrvoECFErro("Aliquota " + std::to_string(pos + 1) + " Inválida");
  return a[pos];
}

TOrvoECFEstado TOrvoECFVirtualClass::Estado() {
  if (!Ativo()) return devices::estNaoInicializada;
  const TOrvoECFEstado inicial = FEstado;
  if (FEstado >= devices::estLivre && std::floor(rtl::Now()) > std::floor(fpDia)) {
    if (FEstado == devices::estLivre) SetEstadoECFVirtual(devices::estRequerZ);
    else if (FEstado == devices::estBloqueada) SetEstadoECFVirtual(devices::estRequerX);
  }
  if (FEstado < devices::estLivre) SetEstadoECFVirtual(devices::estLivre);
  EstadoVerificado();
  if (FEstado != inicial) GravaArqINI();
  GravaLog("GetEstado " + NomeEstadoECF(FEstado));
  return FEstado;
}

void TOrvoECFVirtualClass::SetEstadoECFVirtual(TOrvoECFEstado NovoEstado) {
  GravaLog("SetEstadoECFVirtual: " + NomeEstadoECF(NovoEstado));
  if (QuandoMudarEstado) {
    const TOrvoECFEstado pedido = NovoEstado;
    QuandoMudarEstado(FEstado, NovoEstado);
    if (NovoEstado != pedido) GravaLog("         Modificado: " + NomeEstadoECF(NovoEstado));
  }
  FEstado = NovoEstado;
}

// ---- Document steps ----

void TOrvoECFVirtualClass::AbreDia() {
  GravaLog("AbreDia");
  fpDia = rtl::Now();
  // The day's first document is the next one.
  fpCOOInicial = fpNumCOO + 1;
}

void TOrvoECFVirtualClass::AbreDocumento() {
  GravaLog("AbreDocumento");
  if (rtl::Now() < fpDia)
    throw EOrvoECFErro("Erro ! A Data: " + rtl::DateToStr(fpDia, rtl::BrazilianFormatSettings()) +
                       "\u201A maior do que a Data atual: " + rtl::DateToStr(rtl::Now(), rtl::BrazilianFormatSettings()));
  ++fpNumCOO;
  fpCOOFinal = fpNumCOO;
  Guardado([&] {
    DocumentoAberto();
    GravaArqINI();
  });
}

void TOrvoECFVirtualClass::EnviaConsumidor() { Consumidor().SetEnviado(true); }

void TOrvoECFVirtualClass::VerificaEstadoVenda(const std::string& complemento) {
  if (Estado() != devices::estVenda) throw EOrvoECFErro("O Estado nao é " + Aspas("VENDA") + complemento);
}

void TOrvoECFVirtualClass::VerificaNumItem(int32_t& NumItem) {
  const auto quantos = static_cast<int32_t>(fpCupom->Itens().size());
  if (quantos == 0) throw EOrvoECFErro("Nenhum Item foi vendido ainda");
  if (NumItem == 0) NumItem = quantos;
  fpCupom->VerificaFaixaItem(NumItem);
}

// ---- Coupon operations ----

void TOrvoECFVirtualClass::AbreCupom() {
  GravaLog("AbreCupom");
  TestaPodeAbrirCupom();
  Guardado([&] {
    fpCupom->Clear();
    SetEstadoECFVirtual(devices::estVenda);
    ++fpNumCCF;
    EnviaConsumidor();
    AbreDocumento();
  });
}

void TOrvoECFVirtualClass::VendeItem(const std::string& Codigo, const std::string& Descricao,
                                     const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                                     double ValorDescontoAcrescimo, const std::string& Unidade,
                                     const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo,
                                     int32_t CodDepartamento) {
  GravaLog(ComandoLOG);
  VerificaEstadoVenda(" Cupom não Aberto");
  if (Qtd <= 0 || ValorUnitario <= 0 || Descricao.empty() || Codigo.empty())
    throw EOrvoECFErro("Erro. Parâmetros inválidos.");
  TOrvoECFAliquota* aliquota = AchaICMSIndice(AliquotaECF);
  if (!aliquota) throw EOrvoECFErro("Aliquota " + AliquotaECF + " Inválida");
  Guardado([&] {
    TOrvoECFVirtualClassItemCupom* item = fpCupom->VendeItem(Codigo, Descricao, Qtd, ValorUnitario, 0, *aliquota,
                                                             Unidade, CodDepartamento);
    fpGrandeTotal += item->TotalBruto();
    fpVendaBruta += item->TotalBruto();
    aliquota->Total += item->TotalLiquido();
    ItemVendido(*item);
    if (ValorDescontoAcrescimo > 0)
      DescontoAcrescimoItemAnterior(ValorDescontoAcrescimo, DescontoAcrescimo, TipoDescontoAcrescimo, 0);
    else
      GravaArqINI();
  });
}

void TOrvoECFVirtualClass::DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo,
                                                         const std::string& DescontoAcrescimo,
                                                         const std::string& TipoDescontoAcrescimo, int32_t NumItem) {
  GravaLog(ComandoLOG);
  VerificaEstadoVenda();
  VerificaNumItem(NumItem);
  TOrvoECFVirtualClassItemCupom& item = *fpCupom->Itens()[static_cast<size_t>(NumItem - 1)];
  if (item.DescAcres > 0) throw EOrvoECFErro("Item (" + Zeros(NumItem, 3) + ") já recebeu Acréscimo.");
  if (item.DescAcres < 0) throw EOrvoECFErro("Item (" + Zeros(NumItem, 3) + ") já recebeu Desconto.");
  const bool desconto = DescontoAcrescimo == "D";
  const std::string rotulo = desconto ? "DESCONTO" : "ACRESCIMO";
  const double bruto = item.TotalBruto();
  double percentual = 0, valor = 0;
  if (TipoDescontoAcrescimo == "%") {
    percentual = ValorDescontoAcrescimo;
    valor = bruto * ValorDescontoAcrescimo / 100;
  } else {
    valor = ValorDescontoAcrescimo;
    percentual = ArredondarCentavos(valor / bruto * 100);
  }
  valor = RoundECF(valor);
  if (percentual >= 100) throw EOrvoECFErro(rotulo + " maior do que 99,99%");
  if (desconto) valor = -valor;
  if (TipoDescontoAcrescimo != "%") percentual = 0;
  TOrvoECFAliquota* aliquota = AliquotaDaPosicao(item.AliqPos);
  Guardado([&] {
    fpCupom->DescAcresItem(NumItem, valor);
    if (valor >= 0) {
      TotalAcrescimosDoTipo(aliquota->Tipo()) += valor;
      fpGrandeTotal += valor;
      fpVendaBruta += valor;
    } else {
      TotalDescontosDoTipo(aliquota->Tipo()) = std::max(0.0, TotalDescontosDoTipo(aliquota->Tipo()) + std::fabs(valor));
    }
    aliquota->Total = std::max(0.0, aliquota->Total + valor);
    DescontoAcrescimoItemAplicado(item, percentual);
    GravaArqINI();
  });
}

void TOrvoECFVirtualClass::CancelaDescontoAcrescimoItem(int32_t NumItem, const std::string& TipoAcrescimoDesconto) {
  GravaLog(ComandoLOG);
  VerificaEstadoVenda();
  VerificaNumItem(NumItem);
  TOrvoECFVirtualClassItemCupom& item = *fpCupom->Itens()[static_cast<size_t>(NumItem - 1)];
  const double d = item.DescAcres;
  if (d == 0) throw EOrvoECFErro("Item (" + Zeros(NumItem, 3) + ") não possui Desconto ou Acréscimo.");
  TOrvoECFAliquota* aliquota = AliquotaDaPosicao(item.AliqPos);
  Guardado([&] {
    fpCupom->CancelaDescontoAcrescimoItem(NumItem, TipoAcrescimoDesconto);
    item.DescAcres = 0;
    const char tipo = aliquota->Tipo();
    if (d < 0) {
      // The cancelled discount leaves the day's discounts, as it does on an item cancellation.
      TotalDescontosDoTipo(tipo) = std::max(0.0, TotalDescontosDoTipo(tipo) - std::fabs(d));
    } else {
      TotalAcrescimosDoTipo(tipo) -= d;
      fpGrandeTotal -= d;
      fpVendaBruta -= d;
    }
    aliquota->Total = std::max(0.0, aliquota->Total - d);
    DescontoAcrescimoItemCancelado(item, TipoAcrescimoDesconto);
    GravaArqINI();
  });
}

void TOrvoECFVirtualClass::CancelaItemVendido(int32_t NumItem) {
  GravaLog(ComandoLOG);
  VerificaEstadoVenda();
  if (fpCupom->Itens().empty()) throw EOrvoECFErro("Nenhum Item foi vendido ainda");
  fpCupom->VerificaFaixaItem(NumItem);
  TOrvoECFVirtualClassItemCupom& item = *fpCupom->Itens()[static_cast<size_t>(NumItem - 1)];
  if (item.Qtd == 0) throw EOrvoECFErro("Item (" + Zeros(NumItem, 3) + ") já foi cancelado.");
  TOrvoECFAliquota* aliquota = AliquotaDaPosicao(item.AliqPos);
  Guardado([&] {
    ItemCancelado(NumItem);
    const double liquido = item.TotalLiquido(), bruto = item.TotalBruto(), d = item.DescAcres;
    const char tipo = aliquota->Tipo();
    if (!fpCupom->CancelaItem(NumItem))
      GravaLog("CancelaItemVendido: item " + Zeros(NumItem, 3) + " sem totalizador no cupom, subtotal não ajustado");
    double& cancelados = tipo == 'S' ? fpCuponsCanceladosEmAbertoTotalISSQN : fpCuponsCanceladosEmAbertoTotalICMS;
    cancelados += d > 0 ? liquido : bruto;
    if (d < 0)
      TotalDescontosDoTipo(tipo) = std::max(0.0, TotalDescontosDoTipo(tipo) + d);
    else
      TotalAcrescimosDoTipo(tipo) -= d;
    aliquota->Total = std::max(0.0, aliquota->Total - liquido);
    GravaArqINI();
  });
}

void TOrvoECFVirtualClass::SubtotalizaCupom(double DescontoAcrescimo, const std::string& MensagemRodape) {
  GravaLog(ComandoLOG);
  const TOrvoECFEstado estado = Estado();
  if (estado != devices::estVenda && estado != devices::estNaoFiscal)
    throw EOrvoECFErro("O Estado nao é " + Aspas("VENDA") + " Cupom não Aberto");
  if (fpCupom->SubTotal() <= rtl::Currency()) throw EOrvoECFErro("Nenhum Item foi vendido ainda");
  Guardado([&] {
    fpCupom->SetDescAcresSubtotal(DescontoAcrescimo);
    SetEstadoECFVirtual(devices::estPagamento);
    const double icms = fpCupom->DescAcresSubtotalICMS().ToDouble(), issqn = fpCupom->DescAcresSubtotalISSQN().ToDouble();
    if (DescontoAcrescimo < 0) {
      fpTotalDescontosICMS -= icms;
      fpTotalDescontosISSQN -= issqn;
    } else {
      fpTotalAcrescimosICMS += icms;
      fpTotalAcrescimosISSQN += issqn;
      fpVendaBruta += DescontoAcrescimo;
      fpGrandeTotal += DescontoAcrescimo;
    }
    if (!fpCupom->Aliquotas().empty()) {
      for (const auto& item : fpCupom->Itens()) {
        if (item->Qtd <= 0) continue;
        TOrvoECFAliquota* a = AliquotaDaPosicao(item->AliqPos);
        a->Total = std::max(0.0, a->Total - item->TotalLiquido());
      }
      for (const auto& ac : fpCupom->Aliquotas()) {
        TOrvoECFAliquota* a = AliquotaDaPosicao(ac->AliqPos);
        a->Total = std::max(0.0, a->Total + ac->TotalLiquido());
      }
    }
    CupomSubtotalizado(MensagemRodape);
    GravaArqINI();
  });
}

void TOrvoECFVirtualClass::EfetuaPagamento(const std::string& CodFormaPagto, double Valor,
                                           const std::string& Observacao, bool, int32_t) {
  GravaLog(ComandoLOG);
  if (Estado() != devices::estPagamento) throw EOrvoECFErro("O Estado nao é " + Aspas("PAGAMENTO"));
  if (Subtotal() <= TotalPago()) throw EOrvoECFErro("Total pago já foi atingido Cupom deve ser encerrado");
  TOrvoECFFormaPagamento* forma = AchaFPGIndice(CodFormaPagto);
  if (!forma) throw EOrvoECFErro("Forma de Pagamento " + CodFormaPagto + " Inválida");
  const int32_t posicao = LerInteiro(forma->Indice);
  if (posicao <= 0)
    throw EOrvoECFErro("Forma de Pagamento " + forma->Indice + "-" + forma->Descricao +
                       " não pode ser usada para Pagamentos");
  Guardado([&] {
    TOrvoECFVirtualClassPagamentoCupom* pagamento = fpCupom->EfetuaPagamento(Valor, Observacao, posicao);
    forma->Total = Centavos(forma->Total + pagamento->ValorPago);
    double troco = 0;
    if (fpCupom->TotalPago() >= fpCupom->SubTotal())
      troco = Centavos((fpCupom->TotalPago() - fpCupom->SubTotal()).ToDouble());
    if (troco > 0) {
      TOrvoECFFormaPagamento* fpgTroco = FormasPagamento()[0];
      fpgTroco->Total = Centavos(fpgTroco->Total + troco);
      fpCupom->EfetuaPagamento(-troco, "TROCO", 0);
    }
    PagamentoEfetuado(*pagamento);
    GravaArqINI();
  });
}

void TOrvoECFVirtualClass::FechaCupom(const std::string& Observacao, int32_t IndiceBMP) {
  GravaLog(ComandoLOG);
  if (Estado() != devices::estPagamento)
    throw EOrvoECFErro("O Estado nao é " + Aspas("PAGAMENTO") + ", não houve SubTotal");
  if (Subtotal() - TotalPago() > 0.001) throw EOrvoECFErro("Total Pago é inferior ao Total do Cupom");
  std::string obs = TrocarLFporCRLF(Observacao);
  Guardado([&] {
    EnviaConsumidor();
    DocumentoFechado(obs, IndiceBMP);
    SetEstadoECFVirtual(devices::estLivre);
    GravaArqINI();
  });
}

void TOrvoECFVirtualClass::VerificaPodeCancelarCupom(int32_t) {
  GravaLog("VerificaPodeCancelarCupom");
  if (fpCupom->Itens().empty() && FEstado != devices::estVenda && fpCupom->CNF().empty() &&
      FEstado != devices::estNaoFiscal)
    throw EOrvoECFErro("Último Documento não é Cupom");
}

void TOrvoECFVirtualClass::CancelaCupom(int32_t NumCOOCancelar) {
  GravaLog(ComandoLOG);
  if (NumCOOCancelar == 0) NumCOOCancelar = fpNumCOO;
  if (QuandoCancelarCupom) {
    bool permite = true;
    QuandoCancelarCupom(NumCOOCancelar, *fpCupom, permite);
    if (!permite) throw EOrvoECFErro("Cancelamento não permitido pela aplicação");
  } else {
    VerificaPodeCancelarCupom(NumCOOCancelar);
  }
  const bool naoFiscal = !fpCupom->CNF().empty();
  Guardado([&] {
    const TOrvoECFEstado estado = Estado();
    bool aberto = estado == devices::estVenda || estado == devices::estPagamento || estado == devices::estNaoFiscal;
    if (!aberto) ++fpNumCOO;
    const int32_t coo = fpNumCOO;
    CupomCancelado();
    if (fpNumCOO != coo) aberto = false;
    rtl::Currency icms = fpCupom->SubtotalICMS(), issqn = fpCupom->SubtotalISSQN();
    const rtl::Currency parcelaIcms = fpCupom->DescAcresSubtotalICMS(), parcelaIssqn = fpCupom->DescAcresSubtotalISSQN();
    if (fpCupom->DescAcresSubtotal() < rtl::Currency()) {
      fpTotalDescontosICMS = std::max(0.0, fpTotalDescontosICMS + parcelaIcms.ToDouble());
      fpTotalDescontosISSQN = std::max(0.0, fpTotalDescontosISSQN + parcelaIssqn.ToDouble());
      icms -= parcelaIcms;
      issqn -= parcelaIssqn;
    } else {
      fpTotalAcrescimosICMS -= parcelaIcms.ToDouble();
      fpTotalAcrescimosISSQN -= parcelaIssqn.ToDouble();
    }
    const bool temAliquotas = !fpCupom->Aliquotas().empty();
    for (const auto& ac : fpCupom->Aliquotas()) {
      TOrvoECFAliquota* a = AliquotaDaPosicao(ac->AliqPos);
      a->Total = std::max(0.0, Centavos(a->Total - ac->TotalLiquido()));
    }
    for (const auto& item : fpCupom->Itens()) {
      if (item->Qtd <= 0) continue;
      TOrvoECFAliquota* a = AliquotaDaPosicao(item->AliqPos);
      if (!temAliquotas) a->Total = std::max(0.0, Centavos(a->Total - item->TotalLiquido()));
      const double d = item->DescAcres;
      if (d < 0) {
        TotalDescontosDoTipo(a->Tipo()) = std::max(0.0, TotalDescontosDoTipo(a->Tipo()) + d);
        (a->Tipo() == 'S' ? issqn : icms) -= d;
      } else {
        TotalAcrescimosDoTipo(a->Tipo()) -= d;
      }
    }
    if (naoFiscal) {
      ++fpCNFCancelados;
      fpCNFCanceladosTotal += (icms + issqn).ToDouble();
    } else if (aberto) {
      ++fpCuponsCanceladosEmAberto;
      fpCuponsCanceladosEmAbertoTotalICMS += icms.ToDouble();
      fpCuponsCanceladosEmAbertoTotalISSQN += issqn.ToDouble();
    } else {
      ++fpCuponsCancelados;
      fpCuponsCanceladosTotalICMS += icms.ToDouble();
      fpCuponsCanceladosTotalISSQN += issqn.ToDouble();
    }
    for (const auto& p : fpCupom->Pagamentos()) {
      if (p->PosFPG < 0 || p->PosFPG >= FormasPagamento().Count()) continue;
      TOrvoECFFormaPagamento* f = FormasPagamento()[p->PosFPG];
      f->Total = std::max(0.0, Centavos(f->Total - p->ValorPago));
    }
    for (const auto& c : fpCupom->CNF()) {
      if (c->PosCNF < 0 || c->PosCNF >= ComprovantesNaoFiscais().Count()) continue;
      TOrvoECFComprovanteNaoFiscal* t = ComprovantesNaoFiscais()[c->PosCNF];
      t->Total = std::max(0.0, Centavos(t->Total - c->Valor));
    }
    fpCupom->Clear();
    SetEstadoECFVirtual(devices::estLivre);
    GravaArqINI();
  });
}

// ---- Non-fiscal documents ----

void TOrvoECFVirtualClass::AbreNaoFiscal(const std::string& CPF_CNPJ, const std::string& Nome, const std::string&) {
  GravaLog(ComandoLOG);
  TestaPodeAbrirCupom();
  Guardado([&] {
    fpCupom->Clear();
    SetEstadoECFVirtual(devices::estNaoFiscal);
    NaoFiscalAberto(CPF_CNPJ, Nome, "");
    AbreDocumento();
  });
}

void TOrvoECFVirtualClass::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string& Obs) {
  GravaLog(ComandoLOG);
  if (Estado() != devices::estNaoFiscal) throw EOrvoECFErro("Comprovante Não Fiscal não foi aberto");
  if (Valor <= 0) throw EOrvoECFErro("Valor deve ser maior que Zero");
  TOrvoECFComprovanteNaoFiscal* cnf = AchaCNFIndice(CodCNF);
  if (!cnf) throw EOrvoECFErro("Comprovante Não Fiscal " + CodCNF + " Inválido");
  int32_t posicao = 0;
  while ((*FComprovantesNaoFiscais)[posicao] != cnf) ++posicao;
  Guardado([&] {
    TOrvoECFVirtualClassCNFCupom* entrada = fpCupom->RegistraCNF(rtl::Currency(Valor), Obs, posicao);
    cnf->Total = Centavos(cnf->Total + Valor);
    ItemNaoFiscalRegistrado(*entrada);
    GravaArqINI();
  });
}

void TOrvoECFVirtualClass::CancelaItemNaoFiscal(int32_t AItem) {
  if (AItem < 1 || AItem > static_cast<int32_t>(fpCupom->CNF().size()))
    throw EOrvoECFErro("Item (" + Zeros(AItem, 3) + ") fora da Faixa.");
  Guardado([&] {
    ItemCancelado(AItem);
    const TOrvoECFVirtualClassCNFCupom& entrada = *fpCupom->CNF()[static_cast<size_t>(AItem - 1)];
    const double valor = entrada.Valor;
    const int32_t posicao = entrada.PosCNF;
    fpCupom->CancelaCNF(AItem);
    fpCNFCanceladosTotal += valor;
    TOrvoECFComprovanteNaoFiscal* t = ComprovantesNaoFiscais()[posicao];
    t->Total = Centavos(t->Total - valor);
    GravaArqINI();
  });
}

void TOrvoECFVirtualClass::FechaNaoFiscal(const std::string& Observacao, int32_t IndiceBMP) {
  GravaLog(ComandoLOG);
  const std::string obs = TrocarLFporCRLF(Observacao);
  Guardado([&] {
    EnviaConsumidor();
    DocumentoFechado(obs, IndiceBMP);
    SetEstadoECFVirtual(devices::estLivre);
    GravaArqINI();
  });
}

void TOrvoECFVirtualClass::Sangria(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                                   const std::string&, int32_t IndiceBMP) {
  GravaLog(ComandoLOG);
  TOrvoECFComprovanteNaoFiscal* cnf = AchaCNFDescricao(DescricaoCNF, true, true);
  if (!cnf)
    throw EOrvoECFErro(rtl::Format("Não existe nenhum Comprovante Não Fiscal cadastrado como: \"%s\" ", {DescricaoCNF}));
  const std::string indice = cnf->Indice;
  AbreNaoFiscal("", "", "");
  try {
    RegistraItemNaoFiscal(indice, Valor, "");
    FechaNaoFiscal(Obs, IndiceBMP);
  } catch (...) {
    try {
      CancelaNaoFiscal();
    } catch (const std::exception&) {
      // The first error is the one the caller needs.
    }
    throw;
  }
}

// ---- Reports ----

void TOrvoECFVirtualClass::AbreRelatorioGerencial(int32_t Indice) {
  GravaLog(ComandoLOG);
  const TOrvoECFEstado estado = Estado();
  if (estado != devices::estLivre && estado != devices::estRequerZ && estado != devices::estRequerX)
    throw EOrvoECFErro("O Estado não é " + Aspas("LIVRE"));
  if (Indice < 2) Indice = 1;
  const std::string indice = Zeros(Indice, 2);
  TOrvoECFRelatorioGerencial* rg = AchaRGIndice(indice);
  if (!rg) throw EOrvoECFErro("Relatório Gerencial " + indice + " Inválido");
  ++fpNumGNF;
  ++fpNumGRG;
  ++fpNumCER;
  ++rg->Contador;
  Guardado([&] {
    fpCupom->Clear();
    SetEstadoECFVirtual(devices::estRelatorio);
    RelatorioGerencialAberto(Indice);
    AbreDocumento();
    GravaArqINI();
  });
}

void TOrvoECFVirtualClass::LinhaRelatorioGerencial(const std::string&, int32_t) { GravaLog(ComandoLOG); }
void TOrvoECFVirtualClass::LinhaCupomVinculado(const std::string& Linha) { LinhaRelatorioGerencial(Linha, 0); }
void TOrvoECFVirtualClass::CortaPapel(bool) { GravaLog(ComandoLOG); }

void TOrvoECFVirtualClass::AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                                              const std::string& CodComprovanteNaoFiscal, double Valor) {
  GravaLog(ComandoLOG);
  if (COO.empty()) throw EOrvoECFErro("COO inválido");
  if (Estado() != devices::estLivre) throw EOrvoECFErro("O Estado não é " + Aspas("LIVRE"));
  if (fpCupom->Pagamentos().empty()) throw EOrvoECFErro("Ultimo Documento não é Cupom");
  const std::string coo = foundation::PreencherComZeros(rtl::Trim(COO), 6);
  TOrvoECFFormaPagamento* forma = AchaFPGIndice(CodFormaPagto);
  if (!forma) throw EOrvoECFErro("Posição de Pagamento: " + CodFormaPagto + " inválida");
  if (!forma->PermiteVinculado)
    throw EOrvoECFErro("Forma de Pagamento: " + forma->Indice + "-" + forma->Descricao + " não permite Vinculado");
  const int32_t posicao = LerInteiro(forma->Indice);
  const bool usada = std::any_of(fpCupom->Pagamentos().begin(), fpCupom->Pagamentos().end(),
                                 [&](const auto& p) { return p->PosFPG == posicao; });
  if (!usada) throw EOrvoECFErro("Forma de Pagamento: " + forma->Descricao + " não foi utilizada no Cupom anterior");
  ++fpNumGNF;
  ++fpNumCDC;
  Guardado([&] {
    const double subtotal = fpCupom->SubTotal().ToDouble();
    SetEstadoECFVirtual(devices::estRelatorio);
    CupomVinculadoAberto(coo, *forma, Valor, subtotal, CodComprovanteNaoFiscal);
    AbreDocumento();
  });
}

void TOrvoECFVirtualClass::FechaRelatorio() {
  GravaLog("FechaRelatorio");
  if (Estado() != devices::estRelatorio) return;
  Guardado([&] {
    SetEstadoECFVirtual(devices::estLivre);
    RelatorioFechado();
    GravaArqINI();
  });
}

// ---- Readings ----

void TOrvoECFVirtualClass::LeituraX() {
  GravaLog(ComandoLOG);
  const TOrvoECFEstado estado = Estado();
  if (estado != devices::estRequerX) TestaPodeAbrirCupom();
  Guardado([&] {
    fpCupom->Clear();
    ++fpLeiturasX;
    SetEstadoECFVirtual(devices::estLivre);
    if (estado == devices::estRequerZ || estado == devices::estRequerX) AbreDia();
    LeituraXEmitida();
    AbreDocumento();
  });
}

std::string TOrvoECFVirtualClass::DadosDaReducaoAEmitir(TDateTime DataHora) {
  // The day's figures as they stand, then the counters the reduction itself takes: its own
  // number and the document it prints.
  DadosReducaoZ();
  TOrvoECFDadosRZ& rz = DadosReducaoZClass();
  rz.CRZ = fpReducoesZ + 1;
  rz.COO = fpNumCOO + 1;
  rz.DataHoraEmissao = DataHora != 0 ? DataHora : rtl::Now();
  return rz.MontaDadosReducaoZ();
}

std::string TOrvoECFVirtualClass::DadosUltimaReducaoZ() {
  // A printer that never made a reduction has no record to give: the text is empty.
  LogConsulta("GetDadosUltimaReducaoZ: ", fpDadosUltimaReducaoZ);
  return fpDadosUltimaReducaoZ;
}

void TOrvoECFVirtualClass::ReducaoZ(TDateTime DataHora) {
  GravaLog(ComandoLOG);
  const TOrvoECFEstado estado = Estado();
  if (estado == devices::estBloqueada) throw EOrvoECFErro("Dia já foi fechado. Redução Z já emitida");
  if (estado != devices::estLivre && estado != devices::estRequerZ)
    throw EOrvoECFErro("O Estado não é " + Aspas("LIVRE") + " Cancele o último Documento");
  const std::string dadosDestaReducao = DadosDaReducaoAEmitir(DataHora);
  Guardado([&] {
    fpCupom->Clear();
    ++fpReducoesZ;
    fpDadosUltimaReducaoZ = dadosDestaReducao;
    ReducaoZEmitida(DataHora);
    if (estado == devices::estRequerZ) {
      SetEstadoECFVirtual(devices::estLivre);
      fpDia = rtl::Now();
    } else {
      SetEstadoECFVirtual(devices::estBloqueada);
    }
    fpNumCER = 0;
    fpVendaBruta = 0;
    fpTotalDescontosICMS = fpTotalAcrescimosICMS = fpTotalDescontosISSQN = fpTotalAcrescimosISSQN = 0;
    fpCNFCancelados = 0;
    fpCNFCanceladosTotal = 0;
    fpCuponsCancelados = 0;
    fpCuponsCanceladosTotalICMS = fpCuponsCanceladosTotalISSQN = 0;
    fpCuponsCanceladosEmAberto = 0;
    fpCuponsCanceladosEmAbertoTotalICMS = fpCuponsCanceladosEmAbertoTotalISSQN = 0;
    for (TOrvoECFAliquota* a : Aliquotas()) a->Total = 0;
    for (TOrvoECFFormaPagamento* f : FormasPagamento()) f->Total = 0;
    for (TOrvoECFComprovanteNaoFiscal* c : ComprovantesNaoFiscais()) {
      c->Total = 0;
      c->Contador = 0;
    }
    for (TOrvoECFRelatorioGerencial* r : RelatoriosGerenciais()) r->Contador = 0;
    AbreDia();
    AbreDocumento();
    // The reduction's own document closes the day before: the new day starts after it.
    fpCOOInicial = fpNumCOO + 1;
    GravaArqINI();
  });
}

void TOrvoECFVirtualClass::MudaHorarioVerao() {
  GravaLog("MudaHorarioVerao");
  fpVerao = !fpVerao;
  try {
    GravaArqINI();
  } catch (...) {
    fpVerao = !fpVerao;
    throw;
  }
}

void TOrvoECFVirtualClass::MudaHorarioVerao(bool EHorarioVerao) {
  if (EHorarioVerao != HorarioVerao()) MudaHorarioVerao();
}

// ---- Tables ----

void TOrvoECFVirtualClass::CarregaAliquotas() {
  GravaLog("CarregaAliquotas");
  LeArqINI();
}
void TOrvoECFVirtualClass::LerTotaisAliquota() {
  GravaLog("LerTotaisAliquota");
  CarregaAliquotas();
}
void TOrvoECFVirtualClass::CarregaFormasPagamento() {
  GravaLog("CarregaFormasPagamento");
  LeArqINI();
}
void TOrvoECFVirtualClass::LerTotaisFormaPagamento() {
  GravaLog("LerTotaisFormaPagamento");
  CarregaFormasPagamento();
}
void TOrvoECFVirtualClass::CarregaRelatoriosGerenciais() {
  GravaLog("CarregaRelatoriosGerenciais");
  LeArqINI();
}
void TOrvoECFVirtualClass::LerTotaisRelatoriosGerenciais() {
  GravaLog("LerTotaisRelatoriosGerenciais");
  CarregaRelatoriosGerenciais();
}
void TOrvoECFVirtualClass::CarregaComprovantesNaoFiscais() {
  GravaLog("CarregaComprovantesNaoFiscais");
  LeArqINI();
}
void TOrvoECFVirtualClass::LerTotaisComprovanteNaoFiscal() {
  GravaLog("LerTotaisComprovanteNaoFiscal");
  CarregaComprovantesNaoFiscais();
}

TOrvoECFAliquota* TOrvoECFVirtualClass::AchaICMSAliquota(std::string& AliquotaICMS) {
  GravaLog(ComandoLOG);
  return TOrvoECFClass::AchaICMSAliquota(AliquotaICMS);
}

namespace {
// A table keyed by two digits holds 100 entries: one more would be lost on the next reading.
void VerificaTabelaCheia(int quantos, const std::string& tabela) {
  if (quantos >= kMaxEntradasDoisDigitos)
    throw EOrvoECFErro("Tabela de " + tabela + " cheia: máximo de " + std::to_string(kMaxEntradasDoisDigitos) +
                       " entradas");
}
std::string DescricaoTabela(std::string& Descricao) {
  Descricao = rtl::Utf8Copy(rtl::Trim(Descricao), 1, 20);
  return Descricao;
}
}  // namespace

void TOrvoECFVirtualClass::ProgramaAliquota(double Aliquota, char Tipo, const std::string&) {
  GravaLog(ComandoLOG);
  if (Tipo >= 'a' && Tipo <= 'z') Tipo = static_cast<char>(Tipo - 'a' + 'A');
  TOrvoECFAliquotas& tabela = Aliquotas();
  for (TOrvoECFAliquota* a : tabela)
    if (a->Aliquota == Aliquota && a->Tipo() == Tipo) return;
  VerificaTabelaCheia(tabela.Count(), "Alíquotas");
  auto nova = std::make_unique<TOrvoECFAliquota>();
  nova->Indice = Zeros(tabela.Count() + 1, 2);
  nova->Aliquota = Aliquota;
  nova->SetTipo(Tipo);
  Guardado([&] {
    tabela.Add(nova.release());
    GravaArqINI();
  });
}

void TOrvoECFVirtualClass::ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado, const std::string&) {
  GravaLog(ComandoLOG);
  const std::string descricao = DescricaoTabela(Descricao);
  TOrvoECFFormasPagamento& tabela = FormasPagamento();
  for (TOrvoECFFormaPagamento* f : tabela)
    if (rtl::Utf8UpperCase(rtl::Trim(f->Descricao)) == rtl::Utf8UpperCase(descricao)) return;
  VerificaTabelaCheia(tabela.Count(), "Formas de Pagamento");
  Guardado([&] {
    TOrvoECFFormaPagamento* f = tabela.New();
    f->Indice = Zeros(tabela.Count() - 1, 2);
    f->Descricao = descricao;
    f->PermiteVinculado = PermiteVinculado;
    GravaArqINI();
  });
}

void TOrvoECFVirtualClass::ProgramaRelatorioGerencial(std::string& Descricao, const std::string&) {
  GravaLog(ComandoLOG);
  const std::string descricao = DescricaoTabela(Descricao);
  TOrvoECFRelatoriosGerenciais& tabela = RelatoriosGerenciais();
  for (TOrvoECFRelatorioGerencial* r : tabela)
    if (rtl::Utf8UpperCase(rtl::Trim(r->Descricao)) == rtl::Utf8UpperCase(descricao)) return;
  VerificaTabelaCheia(tabela.Count(), "Relatórios Gerenciais");
  Guardado([&] {
    TOrvoECFRelatorioGerencial* r = tabela.New();
    r->Indice = Zeros(tabela.Count(), 2);
    r->Descricao = descricao;
    GravaArqINI();
  });
}

void TOrvoECFVirtualClass::ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo,
                                                        const std::string&) {
  GravaLog(ComandoLOG);
  TOrvoECFComprovantesNaoFiscais& tabela = ComprovantesNaoFiscais();
  const std::string descricao = DescricaoTabela(Descricao);
  std::string tipo = rtl::Utf8UpperCase(Tipo);
  if (tipo.empty()) tipo = "V";
  for (TOrvoECFComprovanteNaoFiscal* c : tabela)
    if (rtl::Utf8UpperCase(rtl::Trim(c->Descricao)) == rtl::Utf8UpperCase(descricao)) return;
  VerificaTabelaCheia(tabela.Count(), "Comprovantes Não Fiscais");
  Guardado([&] {
    TOrvoECFComprovanteNaoFiscal* c = tabela.New();
    c->Indice = Zeros(tabela.Count(), 2);
    c->Descricao = descricao;
    c->PermiteVinculado = tipo == "V";
    GravaArqINI();
  });
}

void TOrvoECFVirtualClass::IdentificaOperador(const std::string& Nome) { Operador = Nome; }

void TOrvoECFVirtualClass::IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) {
  fpPAF = NomeVersao;
  if (!MD5.empty()) fpPAF += (fpPAF.empty() ? "" : "|") + MD5;
}

std::string TOrvoECFVirtualClass::TraduzirTag(const std::string& ATag) { return ATag; }

std::string TOrvoECFVirtualClass::TraduzirTagBloco(const std::string& ATag, const std::string& Conteudo) {
  return ATag + Conteudo + TraduzirTag("</" + ATag.substr(std::min<size_t>(1, ATag.size())));
}

// ---- The component ---------------------------------------------------------------------------

TOrvoECF*& ECFDoVirtual(TOrvoECFVirtual& Virtual) { return Virtual.ECF; }
TOrvoECFClass* DriverDoVirtual(TOrvoECFVirtual& Virtual) { return Virtual.ECFClass(); }

TOrvoECFVirtual::TOrvoECFVirtual() : fpECFVirtualClass(std::make_unique<TOrvoECFVirtualClass>(this)) {}

void TOrvoECFVirtual::Iniciar() { fpECFVirtualClass = CriarECFVirtualClass(); }

std::unique_ptr<TOrvoECFVirtualClass> TOrvoECFVirtual::CriarECFVirtualClass() {
  return std::make_unique<TOrvoECFVirtualClass>(this);
}

TOrvoECFVirtual::~TOrvoECFVirtual() {
  if (ECF && ECF->ECFVirtual() == this) {
    if (&ECF->ECF() == fpECFVirtualClass.get()) {
      try {
        ECF->Desativar();
        ECF->SetModelo(ecfNenhum);
      } catch (const std::exception&) {
        // Deactivating a virtual printer touches no device; nothing to report from a destructor.
      }
    }
    ECF->SetECFVirtual(nullptr);
  }
}

void TOrvoECFVirtual::SetECF(TOrvoECF* AValue) {
  if (AValue == ECF) return;
  TOrvoECF* antigo = ECF;
  if (antigo && antigo->ECFVirtual() == this) antigo->SetECFVirtual(nullptr);
  ECF = nullptr;
  if (AValue) AValue->SetECFVirtual(this);
}

std::string TOrvoECFVirtual::NomeArqINI() {
  const std::string nome = fpECFVirtualClass->NomeArqINI();
  return nome.empty() ? fpECFVirtualClass->NomeArqINIPadrao() : nome;
}

}  // namespace orvo::ecf
