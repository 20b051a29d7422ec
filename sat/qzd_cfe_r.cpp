#include "sat/qzd_cfe_r.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "dfe/qzd_conversao.h"
#include "dfe/xml/campos_da_leitura.h"
#include "dfe/xml/campos_do_leitor.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "foundation/util_math.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::sat {

namespace {

using enum dfe::TOrvoTipoCampo;
using dfe::TLeitor;

constexpr std::string_view kInicioItem = "<det nItem=";
constexpr std::string_view kFimItem = "</det>";

std::string Texto(TLeitor& l, std::string_view tag) { return rtl::VarToStr(l.rCampo(tcStr, tag)); }
int32_t Inteiro(TLeitor& l, std::string_view tag) { return dfe::InteiroDoLeitor(l, tag); }
double Decimal(TLeitor& l, dfe::TOrvoTipoCampo tipo, std::string_view tag) { return dfe::DecimalXmlDoLeitor(l, tipo, tag); }
// Money and rates are held with four decimals: the value read is rounded to them.
Currency Valor(TLeitor& l, std::string_view tag, dfe::TOrvoTipoCampo tipo = tcDe2) {
  return Currency(Decimal(l, tipo, tag));
}
// A date or time that is not one (letters, a month 13, an hour 25) stops the reading naming it.
rtl::TDateTime Data(TLeitor& l, dfe::TOrvoTipoCampo tipo, std::string_view tag) { return dfe::DataDoLeitor(l, tipo, tag); }
// A code of its table; a text the table lacks stops the reading naming it.
template <class FConverter>
auto Codigo(TLeitor& l, std::string_view tag, FConverter&& converter) {
  return dfe::CodigoDoLeitor(l, tag, converter);
}
// A code written as a number (CSOSN, indIncFisc): its digits through the table; a missing one
// reads as 0, as before.
template <class FConverter>
auto CodigoNumerico(TLeitor& l, std::string_view tag, FConverter&& converter) {
  const int32_t numero = Inteiro(l, tag);
  const std::string texto = Texto(l, tag);
  bool ok = false;
  auto valor = converter(ok, std::to_string(numero));
  if (!ok && !texto.empty()) dfe::CampoInvalidoDoLeitor(l, tag, texto);
  return valor;
}

// The text of an element only when it is there with something in it.
bool Informado(TLeitor& l, std::string_view tag, std::string& valor) {
  valor = rtl::Trim(Texto(l, tag));
  return !valor.empty();
}

// A version attribute read as a number; the current value when it is missing. One that is no
// number stops the reading naming it.
Currency Versao(TLeitor& l, std::string_view atributo, Currency atual) {
  return Currency(dfe::DecimalDoAtributoDoLeitor(l, atributo, atual.ToDouble()));
}

// The CST of the ICMS: the older table first; the situations only the CF-e uses (01, 12, 13,
// 14, 21, 72, 73, 74) come from the whole table, so a CF-e that carries them reads them back.
// A code neither table has stops the reading naming it.
dfe::TCSTIcms CSTIcms(TLeitor& l) {
  const std::string codigo = Texto(l, "CST");
  if (codigo.empty()) return dfe::TCSTIcms::cstVazio;
  bool ok = false;
  const dfe::TCSTIcms valor = dfe::CodigoParaCSTIcms(ok, codigo);
  if (ok) return valor;
  try {
    return dfe::TextoParaCSTIcms(codigo);
  } catch (const std::exception&) {
    dfe::CampoInvalidoDoLeitor(l, "CST", codigo);
  }
}

}  // namespace

bool TCFeR::DesdeVersao(double versao) const { return FCFe.infCFe.versao >= Currency(versao); }

bool TCFeR::LerXml() {
  const std::string& texto = Leitor.Arquivo;
  const char aspas = texto.find("versao='") != std::string::npos ? '\'' : '"';
  // Only a CF-e the device issued replaces the whole model; sale data completes it.
  if (texto.find("<nserieSAT>") != std::string::npos) FCFe.Clear();

  LerInfCFe();
  LerIde();
  LerEmit();
  LerDest();
  LerEntrega();
  LerDet(aspas);

  // What follows the items (totals, payments, additional information, the observations of
  // the tax authority, the signature) starts at the first "<total" after them: it is read
  // from there, so a long sale is not searched from its start once more for each group.
  std::string documento;
  const size_t primeiroItem = Leitor.Arquivo.find(kInicioItem);
  const size_t resto =
      primeiroItem == std::string::npos ? std::string::npos : Leitor.Arquivo.find("<total", primeiroItem);
  if (resto != std::string::npos) {
    documento = std::move(Leitor.Arquivo);
    Leitor.Arquivo.assign(documento, resto);
  }
  rtl::ScopeExit restaurar([&]() noexcept {
    if (!documento.empty()) Leitor.Arquivo = std::move(documento);
  });
  LerTotal();
  LerPagto();
  LerInfAdic();
  LerObsFisco();
  LerAssinatura();
  return true;
}

void TCFeR::LerInfCFe() {
  // The attributes are those of the start tag of infCFe, when the element is there: neither
  // its content nor what follows it is searched (nor copied, for a long sale).
  const std::string& arquivo = Leitor.Arquivo;
  size_t fim = arquivo.find("</infCFe>");
  if (fim == std::string::npos) fim = arquivo.find("</infCFe:");
  if (fim == std::string::npos) return;
  const std::string_view antes = std::string_view(arquivo).substr(0, fim);
  size_t inicio = std::string_view::npos;
  for (const std::string_view abertura : {"<infCFe>", "<infCFe ", "<infCFe:"}) {
    inicio = std::min(inicio, antes.find(abertura));
  }
  if (inicio == std::string_view::npos) return;
  const size_t fimDaAbertura = antes.find('>', inicio);
  Leitor.Grupo.assign(antes.substr(inicio, fimDaAbertura == std::string_view::npos ? fim - inicio
                                                                                    : fimDaAbertura + 1 - inicio));
  TInfCFe& inf = FCFe.infCFe;
  // "CFe" followed by the 44 digits is held as the 44 digits.
  inf.ID = foundation::SubstituirTextoRapido(rtl::Utf8UpperCase(rtl::VarToStr(Leitor.rAtributo("Id"))), "CFE", "");
  inf.versao = Versao(Leitor, "versao", inf.versao);
  inf.versaoDadosEnt = Versao(Leitor, "versaoDadosEnt", inf.versaoDadosEnt);
  const std::string versaoSB = rtl::Trim(rtl::VarToStr(Leitor.rAtributo("versaoSB")));
  if (!versaoSB.empty()) {
    const std::optional<int64_t> numero = dfe::InteiroEstritoDoTexto(versaoSB);
    if (!numero) dfe::CampoInvalidoDoLeitor(Leitor, "versaoSB", versaoSB);
    inf.versaoSB = static_cast<int32_t>(*numero);
  }
}

void TCFeR::LerIde() {
  if (Leitor.rExtrai(1, "ide").empty()) return;
  Tide& ide = FCFe.ide;
  ide.cUF = Inteiro(Leitor, "cUF");
  ide.cNF = Inteiro(Leitor, "cNF");
  ide.modelo = Inteiro(Leitor, "mod");
  ide.nserieSAT = Inteiro(Leitor, "nserieSAT");
  ide.nCFe = Inteiro(Leitor, "nCFe");
  ide.SetdEmi(Data(Leitor, tcDatCFe, "dEmi"));
  ide.SethEmi(Data(Leitor, tcHorCFe, "hEmi"));
  ide.cDV = Inteiro(Leitor, "cDV");
  // Sale data carries no environment: it is production then.
  ide.tpAmb = Codigo(Leitor, "tpAmb", [](bool& ok, const std::string& t) { return dfe::CodigoParaTipoAmbiente(ok, t); });
  ide.CNPJ = Texto(Leitor, "CNPJ");
  ide.signAC = Texto(Leitor, "signAC");
  ide.assinaturaQRCODE = Texto(Leitor, "assinaturaQRCODE");
  ide.numeroCaixa = Inteiro(Leitor, "numeroCaixa");
}

void TCFeR::LerEmit() {
  if (Leitor.rExtrai(1, "emit").empty()) return;
  TEmit& emit = FCFe.Emit;
  // The sale data leaves out most of the issuer: the configured values stay.
  const std::string cnpj = rtl::Trim(Leitor.rCampoCNPJCPF());
  if (!cnpj.empty()) emit.CNPJ = cnpj;
  std::string valor;
  if (Informado(Leitor, "xNome", valor)) emit.xNome = valor;
  if (Informado(Leitor, "xFant", valor)) emit.xFant = valor;
  if (Informado(Leitor, "IE", valor)) emit.IE = valor;
  if (Informado(Leitor, "IM", valor)) emit.IM = valor;
  if (Informado(Leitor, "cRegTrib", valor))
    emit.cRegTrib = Codigo(Leitor, "cRegTrib", [](bool& ok, const std::string& t) { return dfe::CodigoParaRegTrib(ok, t); });
  if (Informado(Leitor, "cRegTribISSQN", valor))
    emit.cRegTribISSQN = Codigo(Leitor, "cRegTribISSQN",
                                [](bool& ok, const std::string& t) { return dfe::CodigoParaRegTribISSQN(ok, t); });
  if (Informado(Leitor, "indRatISSQN", valor))
    emit.indRatISSQN =
        Codigo(Leitor, "indRatISSQN", [](bool& ok, const std::string& t) { return dfe::CodigoParaIndRatISSQN(ok, t); });

  if (Leitor.rExtrai(2, "enderEmit").empty()) return;
  TenderEmit& e = emit.EnderEmit;
  e.xLgr = Texto(Leitor, "xLgr");
  e.nro = Texto(Leitor, "nro");
  e.xCpl = Texto(Leitor, "xCpl");
  e.xBairro = Texto(Leitor, "xBairro");
  e.xMun = Texto(Leitor, "xMun");
  e.CEP = Inteiro(Leitor, "CEP");
}

void TCFeR::LerDest() {
  if (Leitor.rExtrai(1, "dest").empty()) return;
  FCFe.Dest.CNPJCPF = Leitor.rCampoCNPJCPF();
  FCFe.Dest.xNome = Texto(Leitor, "xNome");
}

void TCFeR::LerEntrega() {
  if (Leitor.rExtrai(1, "entrega").empty()) return;
  TEntrega& e = FCFe.Entrega;
  e.xLgr = Texto(Leitor, "xLgr");
  e.nro = Texto(Leitor, "nro");
  e.xCpl = Texto(Leitor, "xCpl");
  e.xBairro = Texto(Leitor, "xBairro");
  e.xMun = Texto(Leitor, "xMun");
  e.UF = Texto(Leitor, "UF");
}

void TCFeR::LerDet(char aspas) {
  // The items stand between the first item and the totals; without totals there are none.
  const std::string& arquivo = Leitor.Arquivo;
  const size_t inicio = arquivo.find(kInicioItem);
  if (inicio == std::string::npos) return;
  const size_t fimItens = arquivo.find("<total", inicio);
  if (fimItens == std::string::npos) return;

  // Each item is read as if it were the whole text, so its fields cannot be taken from the
  // next one; the document comes back after the last item or an error. The items are
  // walked by position, never copied as a remainder, so a long sale reads in linear time.
  std::string documento = std::move(Leitor.Arquivo);
  rtl::ScopeExit restaurar([&]() noexcept {
    Leitor.Arquivo = std::move(documento);
    Leitor.Grupo.clear();
  });
  const std::string_view itens = std::string_view(documento).substr(inicio, fimItens - inicio);
  const std::string abertura = "nItem=" + std::string(1, aspas);

  size_t pos = itens.find(kInicioItem);
  while (pos != std::string_view::npos) {
    const size_t fim = itens.find(kFimItem, pos);
    const size_t depois = fim == std::string_view::npos ? itens.size() : fim + kFimItem.size();
    const std::string_view det = itens.substr(pos, depois - pos);

    std::string numero;
    const size_t n = det.find(abertura);
    if (n != std::string_view::npos) {
      const size_t ini = n + abertura.size();
      const size_t fecha = det.find(aspas, ini);
      numero = std::string(det.substr(ini, fecha == std::string_view::npos ? std::string_view::npos : fecha - ini));
    }
    // Every item carries its number: none, or one that is no integer, stops the reading naming it.
    const std::optional<int64_t> nItem = dfe::InteiroExigidoDoTexto(numero);
    if (!nItem || *nItem < std::numeric_limits<int32_t>::min() || *nItem > std::numeric_limits<int32_t>::max())
      throw rtl::EConvertError(dfe::MensagemDeCampoInvalido("det", "nItem", numero));

    Leitor.Arquivo.assign("Item ").append(det);
    TDetCollectionItem* item = FCFe.Det.New();
    item->nItem = static_cast<int32_t>(*nItem);
    LerItem(*item);

    pos = itens.find(kInicioItem, depois);
  }
}

void TCFeR::LerItem(TDetCollectionItem& item) {
  Leitor.Grupo = Leitor.Arquivo;
  item.infAdProd = Texto(Leitor, "infAdProd");

  if (!Leitor.rExtrai(1, "prod").empty()) {
    TProd& prod = item.Prod;
    prod.cProd = Texto(Leitor, "cProd");
    prod.cEAN = Texto(Leitor, "cEAN");
    prod.xProd = Texto(Leitor, "xProd");
    prod.NCM = Texto(Leitor, "NCM");
    // Read whenever present: sale data read into a fresh model has no layout version yet.
    prod.CEST = Texto(Leitor, "CEST");
    prod.CFOP = Texto(Leitor, "CFOP");
    prod.uCom = Texto(Leitor, "uCom");
    prod.qCom = Decimal(Leitor, tcDe4, "qCom");
    prod.vUnCom = Decimal(Leitor, tcDe10, "vUnCom");
    prod.vProd = Valor(Leitor, "vProd");
    prod.indRegra = Codigo(Leitor, "indRegra", [](bool& ok, const std::string& t) { return dfe::CodigoParaIndRegra(ok, t); });
    prod.EhCombustivel = prod.indRegra == TindRegra::irTruncamento;
    prod.vDesc = Valor(Leitor, "vDesc");
    prod.vOutro = Valor(Leitor, "vOutro");
    prod.vItem = Valor(Leitor, "vItem");
    prod.vRatDesc = Valor(Leitor, "vRatDesc");
    prod.vRatAcr = Valor(Leitor, "vRatAcr");
    prod.cANP = Inteiro(Leitor, "cANP");
    for (int i = 1; !Leitor.rExtrai(2, "obsFiscoDet", "", i).empty(); ++i) {
      TobsFiscoDetCollectionItem* obs = prod.obsFiscoDet.New();
      obs->xCampoDet = rtl::VarToStr(Leitor.rAtributo("xCampoDet"));
      obs->xTextoDet = Texto(Leitor, "xTextoDet");
    }
  }

  if (!Leitor.rExtrai(1, "imposto").empty()) LerImposto(item.Imposto);
}

void TCFeR::LerImposto(TImposto& imposto) {
  imposto.vItem12741 = Valor(Leitor, "vItem12741");

  if (!Leitor.rExtrai(2, "ICMS").empty()) {
    // The fields are the same whichever situation group ICMS holds.
    TICMS& icms = imposto.ICMS;
    const std::string orig = Texto(Leitor, "Orig");
    icms.orig = orig.empty() ? TOrigemMercadoria::oeVazio
                             : Codigo(Leitor, "Orig", [](bool& ok, const std::string& t) {
                                 return dfe::CodigoParaOrigemMercadoria(ok, t);
                               });
    icms.CST = CSTIcms(Leitor);
    icms.CSOSN =
        CodigoNumerico(Leitor, "CSOSN", [](bool& ok, const std::string& t) { return dfe::CodigoParaCSOSNIcms(ok, t); });
    icms.pICMS = Valor(Leitor, "pICMS");
    icms.vICMS = Valor(Leitor, "vICMS");
  }
  if (!Leitor.rExtrai(2, "PIS").empty()) {
    TPIS& pis = imposto.PIS;
    pis.CST = Codigo(Leitor, "CST", [](bool& ok, const std::string& t) { return dfe::CodigoParaCSTPis(ok, t); });
    pis.vBC = Valor(Leitor, "vBC");
    pis.pPIS = Valor(Leitor, "pPIS", tcDe4);
    pis.vPIS = Valor(Leitor, "vPIS");
    pis.qBCProd = Valor(Leitor, "qBCProd", tcDe4);
    pis.vAliqProd = Valor(Leitor, "vAliqProd", tcDe4);
  }
  if (!Leitor.rExtrai(2, "PISST").empty()) {
    TPISST& st = imposto.PISST;
    st.vBc = Valor(Leitor, "vBC");
    st.pPis = Valor(Leitor, "pPIS", tcDe4);
    st.qBCProd = Valor(Leitor, "qBCProd", tcDe4);
    st.vAliqProd = Valor(Leitor, "vAliqProd", tcDe4);
    st.vPIS = Valor(Leitor, "vPIS");
  }
  if (!Leitor.rExtrai(2, "COFINS").empty()) {
    TCOFINS& cofins = imposto.COFINS;
    cofins.CST = Codigo(Leitor, "CST", [](bool& ok, const std::string& t) { return dfe::CodigoParaCSTCofins(ok, t); });
    cofins.vBC = Valor(Leitor, "vBC");
    cofins.pCOFINS = Valor(Leitor, "pCOFINS", tcDe4);
    cofins.qBCProd = Valor(Leitor, "qBCProd", tcDe4);
    cofins.vAliqProd = Valor(Leitor, "vAliqProd", tcDe4);
    cofins.vCOFINS = Valor(Leitor, "vCOFINS");
  }
  if (!Leitor.rExtrai(2, "COFINSST").empty()) {
    TCOFINSST& st = imposto.COFINSST;
    st.vBC = Valor(Leitor, "vBC");
    st.pCOFINS = Valor(Leitor, "pCOFINS", tcDe4);
    st.qBCProd = Valor(Leitor, "qBCProd", tcDe4);
    st.vAliqProd = Valor(Leitor, "vAliqProd", tcDe4);
    st.vCOFINS = Valor(Leitor, "vCOFINS");
  }
  if (!Leitor.rExtrai(2, "ISSQN").empty()) {
    TISSQN& issqn = imposto.ISSQN;
    issqn.vDeducISSQN = Valor(Leitor, "vDeducISSQN");
    issqn.vBC = Valor(Leitor, "vBC");
    issqn.vAliq = Valor(Leitor, "vAliq");
    issqn.vISSQN = Valor(Leitor, "vISSQN");
    issqn.cMunFG = Inteiro(Leitor, "cMunFG");
    issqn.cListServ = Texto(Leitor, "cListServ");
    issqn.cServTribMun = Texto(Leitor, "cServTribMun");
    issqn.cNatOp = Inteiro(Leitor, "cNatOp");
    // A missing indicator reads as 0, which has no entry: the incentive then counts as given.
    issqn.indIncFisc = CodigoNumerico(Leitor, "indIncFisc",
                                      [](bool& ok, const std::string& t) { return dfe::CodigoParaIndIncentivo(ok, t); });
  }
}

void TCFeR::LerTotal() {
  if (Leitor.rExtrai(1, "total").empty()) return;
  TTotal& total = FCFe.Total;
  total.vCFe = Valor(Leitor, "vCFe");
  total.vCFeLei12741 = Valor(Leitor, "vCFeLei12741");
  if (!Leitor.rExtrai(2, "ICMSTot").empty()) {
    TICMSTot& t = total.ICMSTot;
    t.vICMS = Valor(Leitor, "vICMS");
    t.vProd = Valor(Leitor, "vProd");
    t.vDesc = Valor(Leitor, "vDesc");
    t.vPIS = Valor(Leitor, "vPIS");
    t.vCOFINS = Valor(Leitor, "vCOFINS");
    t.vPISST = Valor(Leitor, "vPISST");
    t.vCOFINSST = Valor(Leitor, "vCOFINSST");
    t.vOutro = Valor(Leitor, "vOutro");
  }
  if (!Leitor.rExtrai(2, "ISSQNtot").empty()) {
    TISSQNtot& s = total.ISSQNtot;
    s.vBC = Valor(Leitor, "vBC");
    s.vISS = Valor(Leitor, "vISS");
    s.vPIS = Valor(Leitor, "vPIS");
    s.vCOFINS = Valor(Leitor, "vCOFINS");
    s.vPISST = Valor(Leitor, "vPISST");
    s.vCOFINSST = Valor(Leitor, "vCOFINSST");
  }
  if (!Leitor.rExtrai(2, "DescAcrEntr").empty()) {
    total.DescAcrEntr.vDescSubtot = Valor(Leitor, "vDescSubtot");
    total.DescAcrEntr.vAcresSubtot = Valor(Leitor, "vAcresSubtot");
  }
}

void TCFeR::LerPagto() {
  if (Leitor.rExtrai(1, "pgto").empty()) return;
  TMPCollection& pagto = FCFe.Pagto;
  pagto.vTroco = Valor(Leitor, "vTroco");
  for (int i = 1; !Leitor.rExtrai(2, "MP", "", i).empty(); ++i) {
    TMPCollectionItem* mp = pagto.New();
    mp->cMP = Codigo(Leitor, "cMP", [](bool& ok, const std::string& t) { return dfe::CodigoParaMeioPagamento(ok, t); });
    mp->vMP = Valor(Leitor, "vMP");
    mp->cAdmC = Inteiro(Leitor, "cAdmC");
    mp->cAut = Texto(Leitor, "cAut");
  }
}

void TCFeR::LerInfAdic() {
  if (Leitor.rExtrai(1, "infAdic").empty()) return;
  FCFe.InfAdic.infCpl = Texto(Leitor, "infCpl");
  // Up to 0.07 the observations of the tax authority stand inside infAdic; they also fill
  // the document-level list, which the later layouts use.
  if (DesdeVersao(0.08)) return;
  for (int i = 1; !Leitor.rExtrai(2, "obsFisco", "", i).empty(); ++i) {
    const std::string xCampo = rtl::VarToStr(Leitor.rAtributo("xCampo"));
    const std::string xTexto = Texto(Leitor, "xTexto");
    for (TobsFiscoCollection* lista : {&FCFe.InfAdic.obsFisco, &FCFe.obsFisco}) {
      TobsFiscoCollectionItem* obs = lista->New();
      obs->xCampo = xCampo;
      obs->xTexto = xTexto;
    }
  }
}

void TCFeR::LerObsFisco() {
  if (!DesdeVersao(0.08)) return;
  for (int i = 1; !Leitor.rExtrai(1, "obsFisco", "", i).empty(); ++i) {
    TobsFiscoCollectionItem* obs = FCFe.obsFisco.New();
    obs->xCampo = rtl::VarToStr(Leitor.rAtributo("xCampo"));
    obs->xTexto = Texto(Leitor, "xTexto");
  }
}

void TCFeR::LerAssinatura() {
  // The signature follows infCFe: its values are looked up from its start on (the whole
  // text when it has none).
  const size_t assinatura = Leitor.Arquivo.find("<Signature");
  Leitor.Grupo = Leitor.Arquivo.substr(assinatura == std::string::npos ? 0 : assinatura);
  dfe::qzd::TSignature& sig = FCFe.signature;
  sig.URI = rtl::VarToStr(Leitor.rAtributo("Reference URI"));
  sig.DigestValue = Texto(Leitor, "DigestValue");
  sig.SignatureValue = Texto(Leitor, "SignatureValue");
  sig.X509Certificate = Texto(Leitor, "X509Certificate");
  sig.LerAlgoritmos(Leitor);
}

}  // namespace orvo::sat
