// nfse/providers/ginfes/nfse_w_ginfes.cpp — Ginfes's RPS: its options and its own groups, each
// group's elements a table of (element, kind, length, presence, value).
#include "nfse/providers/ginfes/nfse_w_ginfes.h"

#include <span>

#include "foundation/util_strings.h"
#include "nfse/codes/pais_moeda.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

// One element of a group: 1 mandatory (written also when empty or zero), 0 optional.
struct CampoGinfes {
  const char* Tag;
  TOrvoTipoCampo Tipo;
  int16_t Min, Max;
  int16_t Ocorrencia;
  rtl::Variant (*Valor)(const TNFSe&);
  const char* Descricao;
};

const TComExterior& ComExt(const TNFSe& n) { return n.Servico.comExt; }

const CampoGinfes kComExt[] = {
    {"mdPrestacao", tcStr, 1, 1, 1, [](const TNFSe& n) -> rtl::Variant { return mdPrestacaoParaStr(ComExt(n).mdPrestacao); },
     "Modo de Prestação"},
    {"vincPrest", tcStr, 1, 1, 1, [](const TNFSe& n) -> rtl::Variant { return vincPrestParaStr(ComExt(n).vincPrest); },
     "Vínculo entre as partes"},
    {"tpMoeda", tcInt, 3, 3, 1, [](const TNFSe& n) -> rtl::Variant { return ComExt(n).tpMoeda; }, "Tipo de Moeda"},
    {"vServMoeda", tcDe2, 1, 15, 1, [](const TNFSe& n) -> rtl::Variant { return ComExt(n).vServMoeda; },
     "Valor do Serviço na Moeda"},
    {"mecAFComexP", tcStr, 2, 2, 1,
     [](const TNFSe& n) -> rtl::Variant { return mecAFComexPParaStr(ComExt(n).mecAFComexP); },
     "Mecanismo de apoio do Prestador"},
    {"mecAFComexT", tcStr, 2, 2, 1,
     [](const TNFSe& n) -> rtl::Variant { return mecAFComexTParaStr(ComExt(n).mecAFComexT); },
     "Mecanismo de apoio do Tomador"},
    {"movTempBens", tcStr, 1, 1, 1,
     [](const TNFSe& n) -> rtl::Variant { return MovTempBensParaStr(ComExt(n).movTempBens); },
     "Movimentação Temporária de Bens"},
    {"nDI", tcStr, 1, 12, 0, [](const TNFSe& n) -> rtl::Variant { return ComExt(n).nDI; }, "Número da DI"},
    {"nRE", tcStr, 1, 12, 0, [](const TNFSe& n) -> rtl::Variant { return ComExt(n).nRE; }, "Número do RE"},
    {"mdic", tcInt, 1, 1, 1, [](const TNFSe& n) -> rtl::Variant { return ComExt(n).mdic; }, "Envio ao MDIC"},
};

const TEndereco& EnderecoTomador(const TNFSe& n) { return n.Tomador.Endereco; }

const CampoGinfes kEnderecoExterior[] = {
    {"CodigoPais", tcInt, 4, 4, 0,
     [](const TNFSe& n) -> rtl::Variant { return CodigoBacenParaCodigoISOPais(EnderecoTomador(n).CodigoPais); },
     "Código do País"},
    {"EnderecoCompletoExterior", tcStr, 1, 255, 0,
     [](const TNFSe& n) -> rtl::Variant { return EnderecoTomador(n).Endereco; }, "Endereço Completo no Exterior"},
    {"cEndPost", tcStr, 1, 11, 1, [](const TNFSe& n) -> rtl::Variant { return EnderecoTomador(n).CEP; },
     "Código de Endereçamento Postal"},
    {"xCidade", tcStr, 1, 60, 1, [](const TNFSe& n) -> rtl::Variant { return EnderecoTomador(n).xMunicipio; },
     "Cidade"},
    {"xEstProvReg", tcStr, 1, 60, 1, [](const TNFSe& n) -> rtl::Variant { return EnderecoTomador(n).UF; },
     "Estado, Província ou Região"},
};

const TtribFed& TribFed(const TNFSe& n) { return n.Servico.Valores.tribFed; }
const TtotTrib& TotTrib(const TNFSe& n) { return n.Servico.Valores.totTrib; }

// "piscofins" after "CST": the rates mandatory for CST 04 and 06.
const CampoGinfes kPisCofins[] = {
    {"vBCPisCofins", tcDe2, 1, 15, 0, [](const TNFSe& n) -> rtl::Variant { return TribFed(n).vBCPisCofins; },
     "Base de Cálculo do PIS/COFINS"},
    {"pAliqPis", tcDe2, 1, 5, -2, [](const TNFSe& n) -> rtl::Variant { return TribFed(n).pAliqPis; },
     "Alíquota do PIS"},
    {"pAliqCofins", tcDe2, 1, 5, -2, [](const TNFSe& n) -> rtl::Variant { return TribFed(n).pAliqCofins; },
     "Alíquota do COFINS"},
    {"vPis", tcDe2, 1, 15, 0, [](const TNFSe& n) -> rtl::Variant { return TribFed(n).vPis; }, "Valor do PIS"},
    {"vCofins", tcDe2, 1, 15, 0, [](const TNFSe& n) -> rtl::Variant { return TribFed(n).vCofins; },
     "Valor do COFINS"},
    {"tpRetPisCofins", tcStr, 1, 1, 0,
     [](const TNFSe& n) -> rtl::Variant { return tpRetPisCofinsParaStr(TribFed(n).tpRetPisCofins); },
     "Tipo de Retenção do PIS/COFINS"},
};

const CampoGinfes kPTotTrib[] = {
    {"pTotTribFed", tcDe2, 1, 5, 1, [](const TNFSe& n) -> rtl::Variant { return TotTrib(n).pTotTribFed; },
     "Percentual dos tributos federais"},
    {"pTotTribEst", tcDe2, 1, 5, 1, [](const TNFSe& n) -> rtl::Variant { return TotTrib(n).pTotTribEst; },
     "Percentual dos tributos estaduais"},
    {"pTotTribMun", tcDe2, 1, 5, 1, [](const TNFSe& n) -> rtl::Variant { return TotTrib(n).pTotTribMun; },
     "Percentual dos tributos municipais"},
};

const CampoGinfes kPTotTribSN[] = {
    {"pTotTribSN", tcDe2, 1, 5, 1, [](const TNFSe& n) -> rtl::Variant { return TotTrib(n).pTotTribSN; },
     "Percentual dos tributos do Simples Nacional"},
};

// The elements of the table into ANo; a presence of -2 is mandatory when AObrigatorio, else
// optional.
void GravarCampos(TNFSeW_Ginfes& AEscritor, dfe::TOrvoXmlNode& ANo, std::span<const CampoGinfes> ACampos,
                  const TNFSe& ANota, bool AObrigatorio = false) {
  for (const CampoGinfes& c : ACampos) {
    const int16_t ocorrencia = c.Ocorrencia == -2 ? (AObrigatorio ? 1 : 0) : c.Ocorrencia;
    AEscritor.AnexarCampo(ANo, c.Tipo, "#1", c.Tag, c.Min, c.Max, ocorrencia, c.Valor(ANota), c.Descricao);
  }
}

bool Brasileiro(const TEndereco& AEndereco) { return AEndereco.CodigoPais == 0 || AEndereco.CodigoPais == 1058; }

// "trib" after the values, with a percentage of the approximate taxes: the federal PIS/COFINS
// (with a situation) and the totals.
void GravarTribGinfes(TNFSeW_Ginfes& AEscritor, dfe::TOrvoXmlNode& ANo) {
  const TNFSe& n = *AEscritor.NFSe;
  const TtotTrib& tot = n.Servico.Valores.totTrib;
  const TtribFed& fed = n.Servico.Valores.tribFed;
  if (!(tot.pTotTribFed > 0 || tot.pTotTribEst > 0 || tot.pTotTribMun > 0 || tot.pTotTribSN > 0)) return;
  TNFSeWClass::TNode trib = AEscritor.NovoElemento("trib");
  if (fed.CST != TCST::cstVazio) {
    TNFSeWClass::TNode tribFed = AEscritor.NovoElemento("tribFed");
    TNFSeWClass::TNode piscofins = AEscritor.NovoElemento("piscofins");
    AEscritor.AnexarCampo(*piscofins, tcStr, "#1", "CST", 2, 2, 1, CSTParaStr(fed.CST), "CST do PIS/COFINS");
    const bool aliquotasObrigatorias = fed.CST == TCST::cst04 || fed.CST == TCST::cst06;
    if (fed.vBCPisCofins > 0 || fed.pAliqPis > 0 || fed.pAliqCofins > 0 || fed.vPis > 0 || fed.vCofins > 0 ||
        aliquotasObrigatorias) {
      GravarCampos(AEscritor, *piscofins, kPisCofins, n, aliquotasObrigatorias);
    }
    tribFed->AppendChild(std::move(piscofins));
    trib->AppendChild(std::move(tribFed));
  }
  TNFSeWClass::TNode totTrib = AEscritor.NovoElemento("totTrib");
  if (tot.pTotTribFed > 0 || tot.pTotTribEst > 0 || tot.pTotTribMun > 0) {
    TNFSeWClass::TNode pTotTrib = AEscritor.NovoElemento("pTotTrib");
    GravarCampos(AEscritor, *pTotTrib, kPTotTrib, n);
    totTrib->AppendChild(std::move(pTotTrib));
  } else {
    GravarCampos(AEscritor, *totTrib, kPTotTribSN, n);
  }
  trib->AppendChild(std::move(totTrib));
  ANo.AppendChild(std::move(trib));
}

// "Endereco" for a taker in Brazil; "EnderecoExterior" for one abroad with a street.
void GravarEnderecoGinfes(TNFSeW_Ginfes& AEscritor, dfe::TOrvoXmlNode& ANo) {
  const TEndereco& e = AEscritor.NFSe->Tomador.Endereco;
  if (Brasileiro(e)) {
    ANo.AppendChild(AEscritor.GravarEndereco());
  } else if (!e.Endereco.empty()) {
    TNFSeWClass::TNode no = AEscritor.NovoElemento("EnderecoExterior");
    GravarCampos(AEscritor, *no, kEnderecoExterior, *AEscritor.NFSe);
    ANo.AppendChild(std::move(no));
  }
}

// The list belongs to this writer: the writer it is written with is this class.
template <void (*AGravar)(TNFSeW_Ginfes&, dfe::TOrvoXmlNode&)>
void DesteEscritor(TNFSeW_ABRASFv1& AEscritor, dfe::TOrvoXmlNode& ANo) {
  AGravar(static_cast<TNFSeW_Ginfes&>(AEscritor), ANo);
}

}  // namespace

void TNFSeW_Ginfes::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv1::AjustarOpcoesGravacao();
  NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
  DivAliq100 = !Owner().ConfigGeral().Params.TemParametro("NaoDividir100");
  PrefixoPadrao = "ns4";
  GerarTagTomadorMesmoVazia = true;
  using W = TNFSeW_ABRASFv1;
  CamposServico.Acrescentar({.Chave = "CodigoNbs", .Tag = "CodigoNbs", .Id = "#1", .Max = 9,
                             .Valor = [](W& e) -> rtl::Variant {
                               return foundation::FiltrarDigitos(e.NFSe->Servico.CodigoNBS);
                             },
                             .Descricao = "Código NBS"});
  // The list belongs to this writer: the writer it is written with is this class.
  CamposServico.Acrescentar({.Chave = "comExt", .Escrever = [](W& e, dfe::TOrvoXmlNode& no) {
                               const TNFSe& n = *e.NFSe;
                               if (!(n.Servico.comExt.vServMoeda > 0)) return;
                               TNode comExt = e.NovoElemento("comExt");
                               GravarCampos(static_cast<TNFSeW_Ginfes&>(e), *comExt, kComExt, n);
                               no.AppendChild(std::move(comExt));
                             }});
  // "Valores" closed by "trib" and the IBS/CBS group (when the note holds any of its data).
  CamposValores.Acrescentar({.Chave = "trib", .Escrever = &DesteEscritor<&GravarTribGinfes>});
  CamposValores.Acrescentar({.Chave = "IBSCBS", .Escrever = [](W& e, dfe::TOrvoXmlNode& no) {
                               if (TemIBSCBS(*e.NFSe)) no.AppendChild(e.GravarIBSCBS(e.NFSe->IBSCBS));
                             }});
  // The taker's address: the layout's for a taker in Brazil (country 1058, or none given), the
  // foreign one for a taker abroad with a street, nothing for one abroad without.
  CamposTomador.Substituir("Endereco", {.Chave = "Endereco", .Escrever = &DesteEscritor<&GravarEnderecoGinfes>});
}

bool TNFSeW_Ginfes::GerarXml() {
  // For this note only: the next one decides again.
  const int32_t aliquota = NrOcorrAliquota;
  if (NFSe->OptanteSimplesNacional == TnfseSimNao::snSim) NrOcorrAliquota = 1;
  const bool r = TNFSeW_ABRASFv1::GerarXml();
  NrOcorrAliquota = aliquota;
  return r;
}

bool TNFSeW_Ginfes::TemIBSCBS(const TNFSe& ANota) {
  const TIBSCBSDPS& g = ANota.IBSCBS;
  return !g.dest.xNome.empty() || !g.imovel.cCIB.empty() || !g.imovel.ender.CEP.empty() ||
         !g.imovel.ender.endExt.cEndPost.empty() || g.valores.trib.gIBSCBS.CST != TCSTIBSCBS::cstNenhum;
}

TNFSeWClass::TNode TNFSeW_Ginfes::GravarValoresIBSCBS(const Tvalorestrib& Valores) {
  TNode no = TNFSeW_ABRASFv1::GravarValoresIBSCBS(Valores);
  const TIBSCBSNfse& nfse = NFSe->infNFSe.IBSCBS;
  AnexarCampo(*no, tcInt, "#1", "cLocalidadeIncid", 7, 7, 1, nfse.cLocalidadeIncid,
              "Código da localidade de incidência");
  AnexarCampo(*no, tcDe2, "#1", "pRedutor", 1, 7, 1, nfse.pRedutor, "Percentual de redução");
  AnexarCampo(*no, tcDe2, "#1", "vBC", 1, 15, 0, nfse.valores.vBC, "Base de cálculo do IBS/CBS");
  return no;
}

}  // namespace orvo::nfse
