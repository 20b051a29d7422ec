#include "sat/qzd_cfe_w.h"

#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/xml_base.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::sat {

namespace {

using enum dfe::TOrvoTipoCampo;
using dfe::TCSOSNIcms;
using dfe::TCSTIcms;
using rtl::Variant;

constexpr std::string_view kInvalido = "Conteúdo inválido";
constexpr std::string_view kNenhumValor = "Nenhum valor informado";
constexpr std::string_view kMaiorQueMaximo = "Tamanho maior que o máximo permitido";
constexpr std::string_view kOcorrenciasAcimaDoMaximo = "Número de ocorrências maior que o máximo permitido - Máximo ";

constexpr int kMaximoItens = 500;
constexpr int kMaximoPagamentos = 10;
constexpr int kMaximoObservacoes = 10;
constexpr int kMaximoXCampo = 20;

// Money as the generator's number.
Variant V(Currency valor) { return valor.ToDouble(); }

bool AcimaDeZero(Currency valor) { return valor > Currency(); }

// An attribute value inside a start tag: the XML special characters as entities, so a label
// typed at the point of sale cannot end the attribute or the tag.
std::string Atributo(std::string_view nome, std::string_view valor) {
  std::string texto(nome);
  texto.append("=\"").append(foundation::TraduzirEntidadesXml(valor)).append("\"");
  return texto;
}

std::string Versao(Currency valor) {
  return foundation::FloatParaTextoComSeparador(valor.ToDouble(), U'.', foundation::MontarMascaraDecimal(2, false));
}

// The value padded on the right with blanks to the length (never cut).
std::string CompletarComBrancos(std::string texto, int tamanho) {
  const int falta = tamanho - rtl::Utf8Length(texto);
  if (falta > 0) texto.append(static_cast<size_t>(falta), ' ');
  return texto;
}

bool ICMS00(TCSTIcms cst) {
  switch (cst) {
    case TCSTIcms::cst00: case TCSTIcms::cst20: case TCSTIcms::cst90: case TCSTIcms::cst01:
    case TCSTIcms::cst12: case TCSTIcms::cst13: case TCSTIcms::cst14: case TCSTIcms::cst21:
    case TCSTIcms::cst72: case TCSTIcms::cst73: case TCSTIcms::cst74:
      return true;
    default:
      return false;
  }
}

bool ICMS40(TCSTIcms cst) {
  switch (cst) {
    case TCSTIcms::cst30: case TCSTIcms::cst40: case TCSTIcms::cst41: case TCSTIcms::cst50:
    case TCSTIcms::cst60: case TCSTIcms::cst61:
      return true;
    default:
      return false;
  }
}

bool ICMSSN102(TCSOSNIcms csosn) {
  switch (csosn) {
    case TCSOSNIcms::csosn102: case TCSOSNIcms::csosn300: case TCSOSNIcms::csosn400: case TCSOSNIcms::csosn500:
      return true;
    default:
      return false;
  }
}

// The PIS and COFINS situations share their numbering: 01 to 09, 49, then 50 to 99.
enum class TGrupoContribuicao { Aliq, Qtde, NT, SN, Outr };

TGrupoContribuicao GrupoDoCST(const std::string& codigo) {
  const int cst = codigo.empty() ? 0 : std::stoi(codigo);
  switch (cst) {
    case 1: case 2: case 5: return TGrupoContribuicao::Aliq;
    case 3: return TGrupoContribuicao::Qtde;
    case 4: case 6: case 7: case 8: case 9: return TGrupoContribuicao::NT;
    case 49: return TGrupoContribuicao::SN;
    default: return TGrupoContribuicao::Outr;
  }
}

}  // namespace

bool TCFeW::DesdeVersao(double versao) const { return FCFe.infCFe.versaoDadosEnt >= Currency(versao); }

std::string TCFeW::ObterNomeArquivo() const { return foundation::FiltrarDigitos(FCFe.infCFe.ID) + "-cfe.xml"; }

bool TCFeW::GerarXml(bool AApenasTagsAplicacao) {
  ApenasTagsAplicacao = AApenasTagsAplicacao;
  Gerador.ArquivoFormatoXML.clear();
  // About a kilobyte per item at most, so the text is not copied as it grows.
  Gerador.ArquivoFormatoXML.reserve(static_cast<size_t>(FCFe.Det.Count() + 4) * 1024);
  Gerador.ArquivoFormatoTXT.clear();
  Gerador.LayoutArquivoTXT.Clear();
  Gerador.ListaDeAlertas.Clear();
  Gerador.Opcoes.FNivelIdentacao = 0;

  Gerador.wGrupo("CFe");
  GerarInfCFe();
  GerarAssinatura();
  Gerador.wGrupo("/CFe");
  return Gerador.ListaDeAlertas.Count() == 0;
}

void TCFeW::GerarInfCFe() {
  const TInfCFe& inf = FCFe.infCFe;
  std::string grupo = "infCFe";
  if (!ApenasTagsAplicacao) grupo += " " + Atributo("versao", Versao(inf.versao));
  grupo += " " + Atributo("versaoDadosEnt", Versao(inf.versaoDadosEnt));
  if (!ApenasTagsAplicacao) {
    grupo += " " + Atributo("versaoSB", dfe::completar_zeros_ate(std::to_string(inf.versaoSB), 6));
    grupo += " " + Atributo("Id", IdDoCFe(inf.ID));
  }
  Gerador.wGrupo(grupo, "A01");
  GerarIde();
  GerarEmit();
  GerarDest();
  GerarEntrega();
  GerarDet();
  GerarTotal();
  GerarPagto();
  GerarInfAdic();
  if (!ApenasTagsAplicacao && DesdeVersao(0.08)) GerarObsFisco(FCFe.obsFisco);
  Gerador.wGrupo("/infCFe");
}

void TCFeW::GerarIde() {
  const Tide& ide = FCFe.ide;
  const bool completo = !ApenasTagsAplicacao;
  Gerador.wGrupo("ide", "B01");
  if (completo) {
    Gerador.wCampo(tcInt, "B02", "cUF", 2, 2, 0, ide.cUF, "Código da UF do emitente");
    if (!dfe::CodigoUFValido(ide.cUF)) Gerador.wAlerta("B02", "cUF", "Código da UF do emitente", kInvalido);
    Gerador.wCampo(tcInt, "B03", "cNF", 6, 6, 0, ide.cNF, "Código numérico");
    Gerador.wCampo(tcInt, "B04", "mod", 2, 2, 0, ide.modelo, "Modelo do documento fiscal");
    Gerador.wCampo(tcInt, "B05", "nserieSAT", 9, 9, 0, ide.nserieSAT, "Número de série do SAT");
    Gerador.wCampo(tcInt, "B06", "nCFe", 6, 6, 0, ide.nCFe, "Número do CF-e");
    Gerador.wCampo(tcDatCFe, "B07", "dEmi", 8, 8, 0, Variant::FromDateTime(ide.dEmi()), "Data de emissão");
    Gerador.wCampo(tcHorCFe, "B08", "hEmi", 6, 6, 0, Variant::FromDateTime(ide.hEmi()), "Hora de emissão");
    Gerador.wCampo(tcInt, "B09", "cDV", 1, 1, 0, ide.cDV, "Dígito verificador da chave de acesso");
    Gerador.wCampo(tcStr, "B10", "tpAmb", 1, 1, 0, dfe::TipoAmbienteParaCodigo(ide.tpAmb),
                   "Tipo de ambiente");
  }
  Gerador.wCampoCNPJCPF("B11", "B11", ide.CNPJ);
  Gerador.wCampo(tcStr, "B12", "signAC", 1, 344, 1, ide.signAC, "Assinatura do aplicativo comercial");
  if (completo) {
    Gerador.wCampo(tcStr, "B13", "assinaturaQRCODE", 344, 344, 0, ide.assinaturaQRCODE,
                   "Assinatura digital para o QR Code");
  }
  Gerador.wCampo(tcInt, "B14", "numeroCaixa", 3, 3, 1, ide.numeroCaixa, "Número do caixa");
  Gerador.wGrupo("/ide");
}

void TCFeW::GerarEmit() {
  const TEmit& emit = FCFe.Emit;
  const bool completo = !ApenasTagsAplicacao;
  Gerador.wGrupo("emit", "C01");
  Gerador.wCampoCNPJCPF("C02", "C02a", emit.CNPJ);
  if (completo) {
    Gerador.wCampo(tcStr, "C03", "xNome", 1, 60, 0, emit.xNome, "Razão social do emitente");
    Gerador.wCampo(tcStr, "C04", "xFant", 1, 60, 0, emit.xFant, "Nome fantasia");
    GerarEnderEmit();
  }
  // An IE without digits still gives both tags: the blanks of the padding make the value
  // count as given, and the text treatment trims them away.
  Gerador.wCampo(tcStrOrig, "C12", "IE", 2, 14, 1, CompletarComBrancos(foundation::FiltrarDigitos(emit.IE), 12),
                 "Inscrição estadual do emitente");
  const bool temIM = !rtl::Trim(emit.IM).empty();
  if (temIM) Gerador.wCampo(tcStr, "C13", "IM", 1, 15, 1, emit.IM, "Inscrição municipal do emitente");
  if (completo) {
    Gerador.wCampo(tcInt, "C14", "cRegTrib", 1, 1, 1, dfe::RegTribParaCodigo(emit.cRegTrib),
                   "Código de regime tributário");
  }
  if (temIM && emit.cRegTribISSQN != TRegTribISSQN::RTISSNenhum) {
    Gerador.wCampo(tcInt, "C15", "cRegTribISSQN", 1, 1, 1, dfe::RegTribISSQNParaCodigo(emit.cRegTribISSQN),
                   "Regime especial de tributação do ISSQN");
  }
  Gerador.wCampo(tcStr, "C16", "indRatISSQN", 1, 1, 1, dfe::IndRatISSQNParaCodigo(emit.indRatISSQN),
                 "Indicador de rateio do desconto sobre subtotal entre itens sujeitos ao ISSQN");
  Gerador.wGrupo("/emit");
}

void TCFeW::GerarEnderEmit() {
  const TenderEmit& e = FCFe.Emit.EnderEmit;
  Gerador.wGrupo("enderEmit", "C05");
  Gerador.wCampo(tcStr, "C06", "xLgr", 2, 60, 0, e.xLgr, "Logradouro");
  Gerador.wCampo(tcStr, "C07", "nro", 1, 60, 0, dfe::PreencherNumeroEndereco(Opcoes.AjustarTagNro, e.nro),
                 "Número");
  Gerador.wCampo(tcStr, "C08", "xCpl", 1, 60, 0, e.xCpl, "Complemento");
  Gerador.wCampo(tcStr, "C09", "xBairro", 2, 60, 0, e.xBairro, "Bairro");
  Gerador.wCampo(tcStr, "C10", "xMun", 2, 60, 0, e.xMun, "Município");
  Gerador.wCampo(tcInt, "C11", "CEP", 8, 8, 0, e.CEP, "CEP");
  Gerador.wGrupo("/enderEmit");
}

void TCFeW::GerarDest() {
  const TDest& dest = FCFe.Dest;
  // Written also for an anonymous sale, then with nothing inside.
  Gerador.wGrupo("dest", "E01");
  Gerador.wCampoCNPJCPF("E02", "E03", dest.CNPJCPF, false);
  Gerador.wCampo(tcStr, "E04", "xNome", 1, 60, 0, dest.xNome, "Razão social ou nome do destinatário");
  Gerador.wGrupo("/dest");
}

void TCFeW::GerarEntrega() {
  const TEntrega& e = FCFe.Entrega;
  bool informada = false;
  for (const std::string* campo : {&e.xLgr, &e.nro, &e.xCpl, &e.xBairro, &e.xMun, &e.UF})
    informada = informada || !rtl::Trim(*campo).empty();
  if (!informada) return;
  Gerador.wGrupo("entrega", "G01");
  Gerador.wCampo(tcStr, "G02", "xLgr", 2, 60, 1, e.xLgr, "Logradouro");
  Gerador.wCampo(tcStr, "G03", "nro", 1, 60, 1, dfe::PreencherNumeroEndereco(Opcoes.AjustarTagNro, e.nro),
                 "Número");
  Gerador.wCampo(tcStr, "G04", "xCpl", 1, 60, 0, e.xCpl, "Complemento");
  Gerador.wCampo(tcStr, "G05", "xBairro", 1, 60, 1, e.xBairro, "Bairro");
  Gerador.wCampo(tcStr, "G06", "xMun", 2, 60, 1, e.xMun, "Município");
  Gerador.wCampo(tcStr, "G07", "UF", 2, 2, 1, e.UF, "Sigla da UF");
  if (!dfe::SiglaUFValida(e.UF)) Gerador.wAlerta("G07", "UF", "Sigla da UF", kInvalido);
  Gerador.wGrupo("/entrega");
}

void TCFeW::GerarDet() {
  for (TDetCollectionItem* item : FCFe.Det) {
    Gerador.wGrupo("det " + Atributo("nItem", std::to_string(item->nItem)), "H01");
    GerarProd(*item);
    GerarImposto(item->Imposto);
    Gerador.wCampo(tcStr, "V01", "infAdProd", 1, 500, 0, item->infAdProd, "Informações adicionais do produto");
    Gerador.wGrupo("/det");
  }
  if (FCFe.Det.Count() > kMaximoItens) {
    Gerador.wAlerta("H01", "det", "Item", std::string(kOcorrenciasAcimaDoMaximo) + std::to_string(kMaximoItens));
  }
}

void TCFeW::GerarProd(TDetCollectionItem& item) {
  TProd& prod = item.Prod;
  const bool completo = !ApenasTagsAplicacao;
  const bool v010 = DesdeVersao(0.10);
  // Fuel values are truncated, the others rounded.
  prod.indRegra = prod.EhCombustivel ? TindRegra::irTruncamento : TindRegra::irArredondamento;

  Gerador.wGrupo("prod", "I01");
  Gerador.wCampo(tcStr, "I02", "cProd", 1, 60, 1, prod.cProd, "Código do produto ou serviço");
  const std::string cEAN = v010 && rtl::Trim(prod.cEAN).empty() ? std::string("SEM GTIN") : prod.cEAN;
  Gerador.wCampo(tcStr, "I03", "cEAN", 8, 14, v010 ? 1 : 0, cEAN, "GTIN");
  Gerador.wCampo(tcStr, "I04", "xProd", 1, 120, 1, prod.xProd, "Descrição do produto ou serviço");
  Gerador.wCampo(tcStr, "I05", "NCM", 2, 8, v010 ? 1 : 0, prod.NCM, "Código NCM");
  if (DesdeVersao(0.08)) Gerador.wCampo(tcStr, "I05w", "CEST", 7, 7, 0, prod.CEST, "Código CEST");
  Gerador.wCampo(tcEsp, "I06", "CFOP", 4, 4, 1, foundation::FiltrarDigitos(prod.CFOP), "CFOP");
  Gerador.wCampo(tcStr, "I07", "uCom", 1, 6, 1, prod.uCom, "Unidade comercial");
  Gerador.wCampo(tcDe4, "I08", "qCom", 5, 15, 1, prod.qCom, "Quantidade comercial");
  Gerador.wCampo(prod.EhCombustivel ? tcDe3 : tcDe2, "I09", "vUnCom", 3, 15, 1, prod.vUnCom,
                 "Valor unitário de comercialização");
  if (completo) Gerador.wCampo(tcDe2, "I10", "vProd", 3, 15, 1, V(prod.vProd), "Valor bruto do produto");
  Gerador.wCampo(tcStr, "I11", "indRegra", 1, 1, 1, dfe::IndRegraParaCodigo(prod.indRegra),
                 "Regra de cálculo");
  Gerador.wCampo(tcDe2, "I12", "vDesc", 3, 15, 0, V(prod.vDesc), "Valor do desconto");
  Gerador.wCampo(tcDe2, "I13", "vOutro", 3, 15, 0, V(prod.vOutro), "Outras despesas acessórias");
  if (completo) {
    Gerador.wCampo(tcDe2, "I14", "vItem", 3, 15, 1, V(prod.vItem), "Valor líquido do item");
    Gerador.wCampo(tcDe2, "I15", "vRatDesc", 3, 15, 0, V(prod.vRatDesc), "Rateio do desconto sobre subtotal");
    Gerador.wCampo(tcDe2, "I16", "vRatAcr", 3, 15, 0, V(prod.vRatAcr), "Rateio do acréscimo sobre subtotal");
  }
  GerarObsFiscoDet(prod.obsFiscoDet);
  if (v010) Gerador.wCampo(tcInt64, "I20", "cANP", 9, 9, 0, prod.cANP, "Código de produto da ANP");
  Gerador.wGrupo("/prod");
}

void TCFeW::GerarObsFiscoDet(const TobsFiscoDetCollection& lista) {
  for (const TobsFiscoDetCollectionItem* obs : lista) {
    Gerador.wGrupo("obsFiscoDet " + Atributo("xCampoDet", obs->xCampoDet), "I17");
    Gerador.wCampo(tcStr, "I19", "xTextoDet", 1, 60, 1, obs->xTextoDet, "Conteúdo do campo");
    Gerador.wGrupo("/obsFiscoDet");
  }
}

void TCFeW::GerarImposto(const TImposto& imposto) {
  Gerador.wGrupo("imposto", "M01");
  Gerador.wCampo(tcDe2, "M02", "vItem12741", 3, 15, 0, V(imposto.vItem12741),
                 "Valor aproximado dos tributos do produto");
  const TISSQN& issqn = imposto.ISSQN;
  if (issqn.cNatOp <= 0) {
    GerarICMS(imposto.ICMS);
  } else if (AcimaDeZero(issqn.vDeducISSQN) || AcimaDeZero(issqn.vBC) || AcimaDeZero(issqn.vAliq) ||
             AcimaDeZero(issqn.vISSQN)) {
    GerarISSQN(issqn);
  }
  GerarPIS(imposto.PIS);
  GerarPISST(imposto.PISST);
  GerarCOFINS(imposto.COFINS);
  GerarCOFINSST(imposto.COFINSST);
  Gerador.wGrupo("/imposto");
}

void TCFeW::GerarICMS(const TICMS& icms) {
  const bool completo = !ApenasTagsAplicacao;
  auto orig = [&] {
    Gerador.wCampo(tcStr, "N06", "Orig", 1, 1, 1, dfe::OrigemMercadoriaParaCodigo(icms.orig), "Origem da mercadoria");
  };
  auto aliquota = [&] {
    Gerador.wCampo(tcDe2, "N08", "pICMS", 3, 5, 1, V(icms.pICMS), "Alíquota efetiva do ICMS");
    if (completo) Gerador.wCampo(tcDe2, "N09", "vICMS", 3, 15, 1, V(icms.vICMS), "Valor do ICMS");
  };
  auto csosn = [&] {
    Gerador.wCampo(tcStr, "N10", "CSOSN", 3, 3, 1, dfe::CSOSNIcmsParaCodigo(icms.CSOSN),
                   "Código de situação da operação - Simples Nacional");
  };
  // The CST codes of the CF-e include situations the older table lacks (01, 12, 13...).
  auto cst = [&] {
    Gerador.wCampo(tcStr, "N07", "CST", 2, 2, 1, dfe::CSTIcmsParaTag(icms.CST), "Tributação do ICMS");
  };

  // An item whose situation has no group under the issuer's regime (a CST item of an issuer
  // taken for Simples Nacional, say, when no regime was configured) gets no empty ICMS group,
  // which no SAT accepts, but a finding that says what is missing.
  const bool simples = FCFe.Emit.cRegTrib == TRegTrib::RTSimplesNacional;
  if (simples ? !ICMSSN102(icms.CSOSN) && icms.CSOSN != TCSOSNIcms::csosn900
              : !ICMS00(icms.CST) && !ICMS40(icms.CST)) {
    Gerador.wAlerta("N01", "ICMS", "Grupo do ICMS",
                    simples ? "CSOSN do item sem grupo do ICMS no Simples Nacional (cRegTrib)"
                            : "CST do item sem grupo do ICMS no regime tributário do emitente (cRegTrib)");
    return;
  }
  Gerador.wGrupo("ICMS", "N01");
  if (simples) {
    if (ICMSSN102(icms.CSOSN)) {
      Gerador.wGrupo("ICMSSN102", "N04");
      orig();
      csosn();
      Gerador.wGrupo("/ICMSSN102");
    } else if (icms.CSOSN == TCSOSNIcms::csosn900) {
      Gerador.wGrupo("ICMSSN900", "N05");
      orig();
      csosn();
      aliquota();
      Gerador.wGrupo("/ICMSSN900");
    }
  } else if (ICMS00(icms.CST)) {
    Gerador.wGrupo("ICMS00", "N02");
    orig();
    cst();
    aliquota();
    Gerador.wGrupo("/ICMS00");
  } else if (ICMS40(icms.CST)) {
    Gerador.wGrupo("ICMS40", "N03");
    orig();
    cst();
    Gerador.wGrupo("/ICMS40");
  }
  Gerador.wGrupo("/ICMS");
}

void TCFeW::GerarISSQN(const TISSQN& issqn) {
  const bool completo = !ApenasTagsAplicacao;
  Gerador.wGrupo("ISSQN", "U01");
  Gerador.wCampo(tcDe2, "U02", "vDeducISSQN", 3, 15, 1, V(issqn.vDeducISSQN), "Valor das deduções para ISSQN");
  if (completo) Gerador.wCampo(tcDe2, "U03", "vBC", 3, 15, 1, V(issqn.vBC), "Valor da base de cálculo do ISSQN");
  Gerador.wCampo(tcDe2, "U04", "vAliq", 5, 5, 1, V(issqn.vAliq), "Alíquota do ISSQN");
  if (completo) Gerador.wCampo(tcDe2, "U05", "vISSQN", 3, 15, 1, V(issqn.vISSQN), "Valor do ISSQN");
  Gerador.wCampo(tcInt, "U06", "cMunFG", 7, 7, 0, issqn.cMunFG, "Município de ocorrência do fato gerador");
  if (!dfe::CodigoMunicipioValido(issqn.cMunFG)) {
    Gerador.wAlerta("U06", "cMunFG", "Município de ocorrência do fato gerador", kInvalido);
  }
  Gerador.wCampo(tcStr, "U07", "cListServ", 5, 5, 0, issqn.cListServ, "Item da lista de serviços");
  if (Opcoes.ValidarListaServicos && !rtl::Trim(issqn.cListServ).empty()) {
    const std::string digitos = foundation::FiltrarDigitos(issqn.cListServ);
    bool ok = false;
    const int64_t item = dfe::inteiro_dos_digitos(digitos, false, ok);
    if (!ok || !dfe::ItemListaServicoValido(static_cast<int>(item))) {
      Gerador.wAlerta("U07", "cListServ", "Item da lista de serviços", kInvalido);
    }
  }
  Gerador.wCampo(tcStr, "U08", "cServTribMun", 20, 20, 0, issqn.cServTribMun,
                 "Código do serviço prestado dentro do município");
  Gerador.wCampo(tcInt, "U09", "cNatOp", 2, 2, 1, issqn.cNatOp, "Natureza da operação de ISSQN");
  Gerador.wCampo(tcStr, "U10", "indIncFisc", 1, 1, 1, dfe::IndIncentivoParaCodigo(issqn.indIncFisc),
                 "Indicador de incentivo fiscal do ISSQN");
  Gerador.wGrupo("/ISSQN");
}

void TCFeW::GerarPIS(const TPIS& pis) {
  const bool completo = !ApenasTagsAplicacao;
  const std::string codigo = dfe::CSTPisParaCodigo(pis.CST);
  auto cst = [&] { Gerador.wCampo(tcStr, "Q07", "CST", 2, 2, 1, codigo, "Código de situação tributária do PIS"); };
  auto valorPIS = [&](int16_t minimo) {
    if (completo) Gerador.wCampo(tcDe2, "Q10", "vPIS", minimo, 15, 1, V(pis.vPIS), "Valor do PIS");
  };
  auto formaValor = [&] {
    Gerador.wCampo(tcDe2, "Q08", "vBC", 3, 15, 1, V(pis.vBC), "Valor da base de cálculo do PIS");
    Gerador.wCampo(tcDe4, "Q09", "pPIS", 5, 5, 1, V(pis.pPIS), "Alíquota do PIS (em percentual)");
  };
  auto formaQuantidade = [&](int16_t minimo) {
    Gerador.wCampo(tcDe4, "Q11", "qBCProd", minimo, 16, 1, V(pis.qBCProd), "Quantidade vendida");
    Gerador.wCampo(tcDe4, "Q12", "vAliqProd", 5, 15, 1, V(pis.vAliqProd), "Alíquota do PIS (em reais)");
  };

  Gerador.wGrupo("PIS", "Q01");
  switch (GrupoDoCST(codigo)) {
    case TGrupoContribuicao::Aliq:
      Gerador.wGrupo("PISAliq", "Q02");
      cst();
      formaValor();
      valorPIS(1);
      Gerador.wGrupo("/PISAliq");
      break;
    case TGrupoContribuicao::Qtde:
      Gerador.wGrupo("PISQtde", "Q03");
      cst();
      formaQuantidade(1);
      valorPIS(3);
      Gerador.wGrupo("/PISQtde");
      break;
    case TGrupoContribuicao::NT:
      Gerador.wGrupo("PISNT", "Q04");
      cst();
      Gerador.wGrupo("/PISNT");
      break;
    case TGrupoContribuicao::SN:
      Gerador.wGrupo("PISSN", "Q05");
      cst();
      Gerador.wGrupo("/PISSN");
      break;
    case TGrupoContribuicao::Outr:
      Gerador.wGrupo("PISOutr", "Q06");
      cst();
      if (AcimaDeZero(pis.qBCProd + pis.vAliqProd)) {
        formaQuantidade(5);
      } else {
        formaValor();
      }
      valorPIS(3);
      if (AcimaDeZero(pis.pPIS + pis.vBC) && AcimaDeZero(pis.vAliqProd + pis.qBCProd)) {
        Gerador.wAlerta("Q06", "PISOutr", "PIS Outros",
                        "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e "
                        "<vAliqProd>");
      }
      Gerador.wGrupo("/PISOutr");
      break;
  }
  Gerador.wGrupo("/PIS");
}

void TCFeW::GerarPISST(const TPISST& st) {
  if (!(AcimaDeZero(st.vBc) || AcimaDeZero(st.pPis) || AcimaDeZero(st.qBCProd) || AcimaDeZero(st.vAliqProd) ||
        AcimaDeZero(st.vPIS))) {
    return;
  }
  Gerador.wGrupo("PISST", "R01");
  if (AcimaDeZero(st.qBCProd + st.vAliqProd)) {
    Gerador.wCampo(tcDe4, "R04", "qBCProd", 5, 16, 0, V(st.qBCProd), "Quantidade vendida");
    Gerador.wCampo(tcDe4, "R05", "vAliqProd", 5, 15, 0, V(st.vAliqProd), "Alíquota do PIS ST (em reais)");
  } else {
    Gerador.wCampo(tcDe2, "R02", "vBC", 3, 15, 0, V(st.vBc), "Valor da base de cálculo do PIS ST");
    Gerador.wCampo(tcDe4, "R03", "pPIS", 5, 5, 0, V(st.pPis), "Alíquota do PIS ST (em percentual)");
  }
  if (!ApenasTagsAplicacao) Gerador.wCampo(tcDe2, "R06", "vPIS", 3, 15, 1, V(st.vPIS), "Valor do PIS ST");
  Gerador.wGrupo("/PISST");
}

void TCFeW::GerarCOFINS(const TCOFINS& cofins) {
  const bool completo = !ApenasTagsAplicacao;
  const std::string codigo = dfe::CSTCofinsParaCodigo(cofins.CST);
  auto cst = [&] {
    Gerador.wCampo(tcStr, "S07", "CST", 2, 2, 1, codigo, "Código de situação tributária da COFINS");
  };
  auto valorCOFINS = [&] {
    if (completo) Gerador.wCampo(tcDe2, "S10", "vCOFINS", 3, 15, 1, V(cofins.vCOFINS), "Valor da COFINS");
  };
  auto formaValor = [&] {
    Gerador.wCampo(tcDe2, "S08", "vBC", 3, 15, 1, V(cofins.vBC), "Valor da base de cálculo da COFINS");
    Gerador.wCampo(tcDe4, "S09", "pCOFINS", 5, 5, 1, V(cofins.pCOFINS), "Alíquota da COFINS (em percentual)");
  };
  auto formaQuantidade = [&] {
    Gerador.wCampo(tcDe4, "S11", "qBCProd", 5, 16, 1, V(cofins.qBCProd), "Quantidade vendida");
    Gerador.wCampo(tcDe4, "S12", "vAliqProd", 5, 15, 1, V(cofins.vAliqProd), "Alíquota da COFINS (em reais)");
  };

  Gerador.wGrupo("COFINS", "S01");
  switch (GrupoDoCST(codigo)) {
    case TGrupoContribuicao::Aliq:
      Gerador.wGrupo("COFINSAliq", "S02");
      cst();
      formaValor();
      valorCOFINS();
      Gerador.wGrupo("/COFINSAliq");
      break;
    case TGrupoContribuicao::Qtde:
      Gerador.wGrupo("COFINSQtde", "S03");
      cst();
      formaQuantidade();
      valorCOFINS();
      Gerador.wGrupo("/COFINSQtde");
      break;
    case TGrupoContribuicao::NT:
      Gerador.wGrupo("COFINSNT", "S04");
      cst();
      Gerador.wGrupo("/COFINSNT");
      break;
    case TGrupoContribuicao::SN:
      Gerador.wGrupo("COFINSSN", "S05");
      cst();
      Gerador.wGrupo("/COFINSSN");
      break;
    case TGrupoContribuicao::Outr:
      Gerador.wGrupo("COFINSOutr", "S06");
      cst();
      if (AcimaDeZero(cofins.qBCProd + cofins.vAliqProd)) {
        formaQuantidade();
      } else {
        formaValor();
      }
      valorCOFINS();
      if (AcimaDeZero(cofins.pCOFINS + cofins.vBC) && AcimaDeZero(cofins.vAliqProd + cofins.qBCProd)) {
        Gerador.wAlerta("S06", "COFINSOutr", "COFINS Outros",
                        "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e "
                        "<vAliqProd>");
      }
      Gerador.wGrupo("/COFINSOutr");
      break;
  }
  Gerador.wGrupo("/COFINS");
}

void TCFeW::GerarCOFINSST(const TCOFINSST& st) {
  if (!(AcimaDeZero(st.vBC) || AcimaDeZero(st.pCOFINS) || AcimaDeZero(st.qBCProd) || AcimaDeZero(st.vAliqProd) ||
        AcimaDeZero(st.vCOFINS))) {
    return;
  }
  Gerador.wGrupo("COFINSST", "T01");
  if (AcimaDeZero(st.qBCProd + st.vAliqProd)) {
    Gerador.wCampo(tcDe4, "T04", "qBCProd", 4, 16, 0, V(st.qBCProd), "Quantidade vendida");
    Gerador.wCampo(tcDe4, "T05", "vAliqProd", 4, 15, 0, V(st.vAliqProd), "Alíquota da COFINS ST (em reais)");
  } else {
    Gerador.wCampo(tcDe2, "T02", "vBC", 3, 15, 0, V(st.vBC), "Valor da base de cálculo da COFINS ST");
    Gerador.wCampo(tcDe4, "T03", "pCOFINS", 5, 5, 0, V(st.pCOFINS), "Alíquota da COFINS ST (em percentual)");
  }
  // Unlike vPIS of PISST, a zero value is left out.
  if (!ApenasTagsAplicacao) Gerador.wCampo(tcDe2, "T06", "vCOFINS", 1, 15, 0, V(st.vCOFINS), "Valor da COFINS ST");
  Gerador.wGrupo("/COFINSST");
}

void TCFeW::GerarTotal() {
  const TTotal& total = FCFe.Total;
  const bool completo = !ApenasTagsAplicacao;
  Gerador.wGrupo("total", "W01");
  if (completo) {
    const TICMSTot& t = total.ICMSTot;
    if (AcimaDeZero(t.vICMS) || AcimaDeZero(t.vProd) || AcimaDeZero(t.vDesc) || AcimaDeZero(t.vPIS) ||
        AcimaDeZero(t.vCOFINS) || AcimaDeZero(t.vPISST) || AcimaDeZero(t.vCOFINSST) || AcimaDeZero(t.vOutro)) {
      Gerador.wGrupo("ICMSTot", "W02");
      Gerador.wCampo(tcDe2, "W03", "vICMS", 3, 15, 1, V(t.vICMS), "Valor total do ICMS");
      Gerador.wCampo(tcDe2, "W04", "vProd", 3, 15, 1, V(t.vProd), "Valor total dos produtos e serviços");
      Gerador.wCampo(tcDe2, "W05", "vDesc", 3, 15, 1, V(t.vDesc), "Valor total dos descontos");
      Gerador.wCampo(tcDe2, "W06", "vPIS", 3, 15, 1, V(t.vPIS), "Valor total do PIS");
      Gerador.wCampo(tcDe2, "W07", "vCOFINS", 3, 15, 1, V(t.vCOFINS), "Valor total da COFINS");
      Gerador.wCampo(tcDe2, "W08", "vPISST", 3, 15, 1, V(t.vPISST), "Valor total do PIS ST");
      Gerador.wCampo(tcDe2, "W09", "vCOFINSST", 3, 15, 1, V(t.vCOFINSST), "Valor total da COFINS ST");
      Gerador.wCampo(tcDe2, "W10", "vOutro", 3, 15, 1, V(t.vOutro), "Valor total de outras despesas");
      Gerador.wGrupo("/ICMSTot");
    }
    Gerador.wCampo(tcDe2, "W11", "vCFe", 3, 15, 1, V(total.vCFe), "Valor total do CF-e");
    const TISSQNtot& s = total.ISSQNtot;
    if (AcimaDeZero(s.vBC) || AcimaDeZero(s.vISS) || AcimaDeZero(s.vPIS) || AcimaDeZero(s.vCOFINS) ||
        AcimaDeZero(s.vPISST) || AcimaDeZero(s.vCOFINSST)) {
      Gerador.wGrupo("ISSQNtot", "W12");
      Gerador.wCampo(tcDe2, "W13", "vBC", 3, 15, 1, V(s.vBC), "Base de cálculo do ISSQN");
      Gerador.wCampo(tcDe2, "W14", "vISS", 3, 15, 1, V(s.vISS), "Valor total do ISSQN");
      Gerador.wCampo(tcDe2, "W15", "vPIS", 3, 15, 1, V(s.vPIS), "Valor total do PIS sobre serviços");
      Gerador.wCampo(tcDe2, "W16", "vCOFINS", 3, 15, 1, V(s.vCOFINS), "Valor total da COFINS sobre serviços");
      Gerador.wCampo(tcDe2, "W17", "vPISST", 3, 15, 1, V(s.vPISST), "Valor total do PIS ST sobre serviços");
      Gerador.wCampo(tcDe2, "W18", "vCOFINSST", 3, 15, 1, V(s.vCOFINSST),
                     "Valor total da COFINS ST sobre serviços");
      Gerador.wGrupo("/ISSQNtot");
    }
  }
  const TDescAcrEntr& d = total.DescAcrEntr;
  if (AcimaDeZero(d.vDescSubtot) || AcimaDeZero(d.vAcresSubtot)) {
    Gerador.wGrupo("DescAcrEntr", "W19");
    Gerador.wCampo(tcDe2, "W20", "vDescSubtot", 3, 15, 0, V(d.vDescSubtot), "Valor de desconto sobre subtotal");
    Gerador.wCampo(tcDe2, "W21", "vAcresSubtot", 3, 15, 0, V(d.vAcresSubtot), "Valor de acréscimo sobre subtotal");
    Gerador.wGrupo("/DescAcrEntr");
  }
  Gerador.wCampo(tcDe2, "W22", "vCFeLei12741", 3, 15, 1, V(total.vCFeLei12741),
                 "Valor aproximado dos tributos do CF-e");
  Gerador.wGrupo("/total");
}

void TCFeW::GerarPagto() {
  const TMPCollection& pagto = FCFe.Pagto;
  const bool cAut = DesdeVersao(0.09);
  Gerador.wGrupo("pgto", "WA01");
  for (const TMPCollectionItem* mp : pagto) {
    Gerador.wGrupo("MP", "WA02");
    Gerador.wCampo(tcStr, "WA03", "cMP", 2, 2, 0, dfe::MeioPagamentoParaCodigo(mp->cMP), "Código do meio de pagamento");
    Gerador.wCampo(tcDe2, "WA04", "vMP", 3, 15, 1, V(mp->vMP), "Valor do meio de pagamento");
    Gerador.wCampo(tcInt, "WA05", "cAdmC", 3, 3, 0, mp->cAdmC, "Credenciadora de cartão");
    if (cAut) Gerador.wCampo(tcStr, "WA06", "cAut", 1, 20, 0, mp->cAut, "Código de autorização");
    Gerador.wGrupo("/MP");
  }
  if (pagto.Count() > kMaximoPagamentos) {
    Gerador.wAlerta("WA02", "MP", "Meio de pagamento",
                    std::string(kOcorrenciasAcimaDoMaximo) + std::to_string(kMaximoPagamentos));
  }
  if (!ApenasTagsAplicacao) Gerador.wCampo(tcDe2, "WA07", "vTroco", 3, 15, 1, V(pagto.vTroco), "Valor do troco");
  Gerador.wGrupo("/pgto");
}

void TCFeW::GerarInfAdic() {
  const TInfAdic& inf = FCFe.InfAdic;
  if (rtl::Trim(inf.infCpl).empty() && inf.obsFisco.Count() == 0) return;
  Gerador.wGrupo("infAdic", "Z01");
  {
    // The blank runs of the complementary information are the point of sale's layout.
    const bool retirarEspacos = Gerador.Opcoes.RetirarEspacos;
    Gerador.Opcoes.RetirarEspacos = false;
    rtl::ScopeExit restaurar([&]() noexcept { Gerador.Opcoes.RetirarEspacos = retirarEspacos; });
    Gerador.wCampo(tcStr, "Z02", "infCpl", 1, 5000, 0, inf.infCpl, "Informações complementares");
  }
  if (!ApenasTagsAplicacao && !DesdeVersao(0.08)) GerarObsFisco(inf.obsFisco);
  Gerador.wGrupo("/infAdic");
}

void TCFeW::GerarObsFisco(const TobsFiscoCollection& lista) {
  if (lista.Count() > kMaximoObservacoes) {
    Gerador.wAlerta("Z03", "obsFisco", "Observação do fisco",
                    std::string(kOcorrenciasAcimaDoMaximo) + std::to_string(kMaximoObservacoes));
  }
  for (const TobsFiscoCollectionItem* obs : lista) {
    const std::string xCampo = rtl::Trim(obs->xCampo);
    Gerador.wGrupo("obsFisco " + Atributo("xCampo", xCampo), "Z03");
    if (rtl::Utf8Length(xCampo) > kMaximoXCampo) {
      Gerador.wAlerta("Z04", "xCampo", "Identificação do campo", kMaiorQueMaximo);
    }
    if (xCampo.empty()) Gerador.wAlerta("Z04", "xCampo", "Identificação do campo", kNenhumValor);
    Gerador.wCampo(tcStr, "Z05", "xTexto", 1, 60, 1, obs->xTexto, "Conteúdo do campo");
    Gerador.wGrupo("/obsFisco");
  }
}

void TCFeW::GerarAssinatura() {
  FCFe.signature.GerarEm(Gerador, Opcoes.GerarTagAssinatura, IdDoCFe(FCFe.infCFe.ID));
}

}  // namespace orvo::sat
