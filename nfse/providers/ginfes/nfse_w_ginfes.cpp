// nfse/providers/ginfes/nfse_w_ginfes.cpp — Ginfes's RPS: its options and its own groups, each
// group's elements a table of (element, kind, length, presence, value).
#include "nfse/providers/ginfes/nfse_w_ginfes.h"

#include <span>
#include <typeinfo>

#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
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
  FEscritaEmTexto = false;
  FSemDocumento = false;
  const bool r = EscreveEmTexto() ? GerarXmlEmTexto() : TNFSeW_ABRASFv1::GerarXml();
  NrOcorrAliquota = aliquota;
  return r;
}

// ---- The RPS written as text -------------------------------------------------------------------

bool TNFSeW_Ginfes::EscreveEmTexto() {
  // Only the layout as this class sets it up: a subclass, a row's options or the note's own
  // change the groups this text follows. The markup writes out what the elements would only in a
  // document not indented and written with both tags of an empty element.
  const dfe::TSaveOptions opcoes = Document().SaveOptions;
  return CamposEmTexto && typeid(*this) == typeid(TNFSeW_Ginfes) && !OpcoesDaNota && !TemAjusteDaLinha() &&
         (opcoes & dfe::xsoFormat) == 0 && (opcoes & dfe::xsoNoEmptyTags) != 0;
}

void TNFSeW_Ginfes::Texto(std::string_view AId, std::string_view ATag, int16_t AMin, int16_t AMax,
                          int32_t AOcorrencia, std::string_view AValor, std::string_view ADescricao) {
  if (!AnexarTextoAoTexto(FTexto, AId, ATag, AMin, AMax, static_cast<int16_t>(AOcorrencia), AValor, ADescricao)) {
    FTextoFalhou = true;
  }
}

void TNFSeW_Ginfes::Campo(TOrvoTipoCampo ATipo, std::string_view AId, std::string_view ATag, int16_t AMin,
                          int16_t AMax, int32_t AOcorrencia, const rtl::Variant& AValor, std::string_view ADescricao) {
  if (AValor.Kind() == rtl::TVarKind::varDouble && dfe::casas_decimais(ATipo) > 0) {
    if (!AnexarDecimalAoTexto(FTexto, ATipo, AId, ATag, AMin, AMax, static_cast<int16_t>(AOcorrencia), AValor.Double(),
                              ADescricao)) {
      FTextoFalhou = true;
    }
    return;
  }
  if (AValor.Kind() == rtl::TVarKind::varInteger) {
    if (!AnexarInteiroAoTexto(FTexto, ATipo, AId, ATag, AMin, AMax, static_cast<int16_t>(AOcorrencia), AValor.Integer(),
                              ADescricao)) {
      FTextoFalhou = true;
    }
    return;
  }
  if (AValor.Kind() == rtl::TVarKind::varString && ATipo == tcStr) {
    Texto(AId, ATag, AMin, AMax, AOcorrencia, AValor.String(), ADescricao);
    return;
  }
  if (!AnexarCampoAoTexto(FTexto, ATipo, AId, ATag, AMin, AMax, static_cast<int16_t>(AOcorrencia), AValor,
                          ADescricao)) {
    FTextoFalhou = true;
  }
}

void TNFSeW_Ginfes::Dinheiro(std::string_view ATag, std::string_view AId, int32_t AOcorrencia, double AValor,
                             std::string_view ADescricao) {
  if (!AnexarDecimalAoTexto(FTexto, tcDe2, AId, ATag, 1, 15, static_cast<int16_t>(AOcorrencia), AValor, ADescricao)) {
    FTextoFalhou = true;
  }
}

void TNFSeW_Ginfes::Decimal(std::string_view ATag, int16_t AMax, int32_t AOcorrencia, double AValor,
                            std::string_view ADescricao) {
  if (!AnexarDecimalAoTexto(FTexto, tcDe2, "#1", ATag, 1, AMax, static_cast<int16_t>(AOcorrencia), AValor,
                            ADescricao)) {
    FTextoFalhou = true;
  }
}

void TNFSeW_Ginfes::DescarregarTexto(dfe::TOrvoXmlNode& ANo) {
  ANo.AnexarMarcacao(FTexto);
  FTexto.clear();
}

bool TNFSeW_Ginfes::GerarXmlEmTexto() {
  ListaDeAlertas.Clear();
  const TNFSe& n = *NFSe;
  // Without a document when the caller wants the text alone and no group is an element.
  const bool comDocumento = !SomenteTexto || (TemIBSCBS(n) && !IBSCBSCabeNoTexto());
  dfe::TOrvoXmlNode* rps = comDocumento ? IniciarRps() : nullptr;
  if (FormatoDiscriminacao != TFormatoDiscriminacao::fdNenhum) MontarDiscriminacao();
  FTextoFalhou = false;
  FTexto.clear();

  TNode inf = comDocumento ? NovoElemento("InfRps") : nullptr;
  DefinirIdRps();
  const std::string& identificador = Owner().ConfigGeral().Identificador;
  if (inf && !identificador.empty()) inf->SetAttribute(identificador, NFSe->InfID.ID);

  RpsEmTexto("IdentificacaoRps", n.IdentificacaoRps, "");
  Campo(FormatoEmissao, "#4", "DataEmissao", 19, 19, 1, rtl::VarFromDateTime(n.DataEmissao),
        "Data e Hora de Emissão");
  if (static_cast<int16_t>(NrOcorrNaturezaOperacao) >= 0) {
    Texto("#5", "NaturezaOperacao", 1, 3, NrOcorrNaturezaOperacao, NaturezaOperacaoParaStr(n.NaturezaOperacao),
          "Indicador de Natureza de Operação");
  }
  if (n.RegimeEspecialTributacao != TnfseRegimeEspecialTributacao::retNenhum &&
      static_cast<int16_t>(NrOcorrRegimeEspecialTributacao) >= 0) {
    Texto("#6", "RegimeEspecialTributacao", 1, 1, NrOcorrRegimeEspecialTributacao,
          Owner().RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao), "Regime Especial de Tributação do ISSQN");
  }
  if (static_cast<int16_t>(NrOcorrOptanteSN) >= 0) {
    Texto("#7", "OptanteSimplesNacional", 1, 1, NrOcorrOptanteSN, Owner().SimNaoToStr(n.OptanteSimplesNacional),
          "Indicador do Optante pelo Simples Nacional");
  }
  if (static_cast<int16_t>(NrOcorrIncentCult) >= 0) {
    Texto("#8", "IncentivadorCultural", 1, 1, NrOcorrIncentCult, Owner().SimNaoToStr(n.IncentivadorCultural),
          "Indicador de Incentivador Cultural");
  }
  if (static_cast<int16_t>(NrOcorrStatus) >= 0) {
    Texto("#9", "Status", 1, 1, NrOcorrStatus, Owner().StatusRPSToStr(n.StatusRps), "Indicador de Status");
  }
  if (static_cast<int16_t>(NrOcorrOutrasInformacoes) >= 0) {
    Texto("#11", "OutrasInformacoes", 1, 255, NrOcorrOutrasInformacoes, ComQuebraDoProvedor(n.OutrasInformacoes),
          "Outras Informações");
  }
  if (!n.RpsSubstituido.Numero.empty()) RpsEmTexto("RpsSubstituido", n.RpsSubstituido, " Substituido");
  ServicoEmTexto(inf.get());
  PrestadorEmTexto();
  TomadorEmTexto();
  IntermediarioEmTexto();
  // The recipient, property, payment, event and export groups have no writer in this layout.
  ConstrucaoCivilEmTexto();

  if (FTextoFalhou) {
    // A field the markup cannot hold: the note as a tree, its alerts recorded again.
    inf.reset();
    ListaDeAlertas.Clear();
    rps = IniciarRps();
    rps->AppendChild(GravarInfRps());
    return true;
  }
  FEscritaEmTexto = true;
  if (!comDocumento && MontarTextoDaNota(identificador)) return true;
  if (!inf) {
    rps = IniciarRps();
    inf = NovoElemento("InfRps");
    if (!identificador.empty()) inf->SetAttribute(identificador, NFSe->InfID.ID);
  }
  DescarregarTexto(*inf);
  rps->AppendChild(std::move(inf));
  return true;
}

namespace {

// A name or value the serialiser writes as it stands in a tag (no blank, quote or markup
// character, printable ASCII).
bool SemEscape(std::string_view ATexto) {
  for (const char c : ATexto) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') return false;
  }
  return true;
}

}  // namespace

bool TNFSeW_Ginfes::MontarTextoDaNota(const std::string& AIdentificador) {
  const std::string& ns = Owner().ConfigMsgDados().XmlRps.xmlns;
  const std::string& id = NFSe->InfID.ID;
  // The root's prefixed namespace alone, nothing in the tags to escape, no line feed in the texts
  // (the document writes those as references): anything else is left to the document.
  if (PrefixoPadrao.empty() || !NameSpaceDaMensagem.empty() || !SemEscape(PrefixoPadrao) || !SemEscape(ns) ||
      !SemEscape(AIdentificador) || !SemEscape(id) || FTexto.find('\n') != std::string::npos) {
    return false;
  }
  std::string& t = FTextoDaNota;
  t.clear();
  t.reserve(FTexto.size() + 2 * PrefixoPadrao.size() + ns.size() + AIdentificador.size() + id.size() + 48);
  t.append("<").append(PrefixoPadrao).append(":Rps");
  if (!ns.empty()) t.append(" xmlns:").append(PrefixoPadrao).append("=\"").append(ns).append("\"");
  t.append("><").append(PrefixoPadrao).append(":InfRps");
  if (!AIdentificador.empty()) t.append(" ").append(AIdentificador).append("=\"").append(id).append("\"");
  t.append(">").append(FTexto);
  t.append("</").append(PrefixoPadrao).append(":InfRps></").append(PrefixoPadrao).append(":Rps>\n");
  // The document of a note before is not left to be taken for this one.
  if (Document().Root()) Document().Clear();
  FSemDocumento = true;
  return true;
}

bool TNFSeW_Ginfes::TextoEscrito(std::string& AXml) {
  if (!FSemDocumento) return false;
  AXml = std::move(FTextoDaNota);
  FTextoDaNota.clear();
  FSemDocumento = false;
  return true;
}

void TNFSeW_Ginfes::RpsEmTexto(std::string_view AGrupo, const TIdentificacaoRps& ARps, std::string_view ADoQue) {
  const std::string de(ADoQue);
  AbrirGrupoNoTexto(FTexto, AGrupo);
  Texto("#1", "Numero", 1, 15, 1, foundation::FiltrarDigitos(ARps.Numero), "Numero do RPS" + de);
  Texto("#2", "Serie", 1, 5, 1, ARps.Serie, "Serie do RPS" + de);
  Texto("#3", "Tipo", 1, 1, 1, Owner().TipoRPSToStr(ARps.Tipo), "Tipo do RPS" + de);
  FecharGrupoNoTexto(FTexto, AGrupo);
}

void TNFSeW_Ginfes::ServicoEmTexto(dfe::TOrvoXmlNode* AInfRps) {
  const TNFSe& n = *NFSe;
  const TDadosServico& s = n.Servico;
  // An IBS/CBS group with a recipient, a property or documents is the family's to write, as
  // elements: its parents are elements too.
  const bool ibscbsNoTexto = TemIBSCBS(n) && IBSCBSCabeNoTexto();
  const bool ibscbs = TemIBSCBS(n) && !ibscbsNoTexto;
  TNode servico;
  TNode valores;
  if (ibscbs) {
    DescarregarTexto(*AInfRps);
    servico = NovoElemento("Servico");
    valores = NovoElemento("Valores");
  } else {
    AbrirGrupoNoTexto(FTexto, "Servico");
    AbrirGrupoNoTexto(FTexto, "Valores");
  }
  ValoresEmTexto();
  TribEmTexto();
  if (ibscbsNoTexto) IBSCBSEmTexto();
  if (ibscbs) {
    DescarregarTexto(*valores);
    valores->AppendChild(GravarIBSCBS(NFSe->IBSCBS));
    servico->AppendChild(std::move(valores));
  } else {
    FecharGrupoNoTexto(FTexto, "Valores");
  }
  if (static_cast<int16_t>(NrOcorrItemListaServico) >= 0) {
    Texto("#29", "ItemListaServico", 1, 5, NrOcorrItemListaServico,
          AplicarFormatoItemServico(s.ItemListaServico, FormatoItemListaServico),
          "Código do Item da Lista Prestação de Serviços");
  }
  if (static_cast<int16_t>(NrOcorrCodigoCnae) >= 0) {
    Texto("#30", "CodigoCnae", 1, 7, NrOcorrCodigoCnae, foundation::FiltrarDigitos(s.CodigoCnae),
          "Classificação Nacional de Atividades Econômicas");
  }
  if (static_cast<int16_t>(NrOcorrCodTribMun) >= 0) {
    Texto("#31", "CodigoTributacaoMunicipio", 1, 20, NrOcorrCodTribMun, s.CodigoTributacaoMunicipio,
          "Codigo de tributação pelo ISSQN do municipio");
  }
  Texto("#32", "Discriminacao", 1, 2000, 1, ComQuebraDoProvedor(s.Discriminacao), "Discriminação do Serviço");
  if (static_cast<int16_t>(NrOcorrInformacoesComplemetares) >= 0) {
    Texto("#", "InformacoesComplementares", 1, 255, NrOcorrInformacoesComplemetares,
          ComQuebraDoProvedor(n.InformacoesComplementares), "");
  }
  Texto("#33", "CodigoMunicipio", 1, 7, 1, foundation::FiltrarDigitos(s.CodigoMunicipio), "Código IBGE do município");
  // No service items in this layout.
  Texto("#1", "CodigoNbs", 1, 9, 0, foundation::FiltrarDigitos(s.CodigoNBS), "Código NBS");
  if (s.comExt.vServMoeda > 0) {
    AbrirGrupoNoTexto(FTexto, "comExt");
    for (const CampoGinfes& c : kComExt) Campo(c.Tipo, "#1", c.Tag, c.Min, c.Max, c.Ocorrencia, c.Valor(n), c.Descricao);
    FecharGrupoNoTexto(FTexto, "comExt");
  }
  if (ibscbs) {
    DescarregarTexto(*servico);
    AInfRps->AppendChild(std::move(servico));
  } else {
    FecharGrupoNoTexto(FTexto, "Servico");
  }
}

void TNFSeW_Ginfes::ValoresEmTexto() {
  const TValores& v = NFSe->Servico.Valores;
  Dinheiro("ValorServicos", "#13", 1, v.ValorServicos, "Valor do Serviço");
  Dinheiro("ValorDeducoes", "#14", NrOcorrValorDeducoes, v.ValorDeducoes, "Valor das deduções para ISSQN");
  Dinheiro("ValorTotalRecebido", "#14", NrOcorrValorTotalRecebido, v.ValorTotalRecebido, "Valor Total Recebido");
  Dinheiro("ValorPis", "#15", NrOcorrValorPis, v.ValorPis, "Valor do PIS");
  Dinheiro("ValorCofins", "#16", NrOcorrValorCofins, v.ValorCofins, "Valor do COFINS");
  Dinheiro("ValorInss", "#17", NrOcorrValorInss, v.ValorInss, "Valor do INSS");
  Dinheiro("ValorIr", "#18", NrOcorrValorIr, v.ValorIr, "Valor do IR");
  Dinheiro("ValorCsll", "#19", NrOcorrValorCsll, v.ValorCsll, "Valor do CSLL");
  Texto("#20", "IssRetido", 1, 1, 1, Owner().SituacaoTributariaToStr(v.IssRetido), "Indicador de ISS Retido");
  Dinheiro("ValorIss", "#21", NrOcorrValorIss, v.ValorIss, "Valor do Imposto sobre Serviço");
  Dinheiro("ValorIssRetido", "#22", NrOcorrValorISSRetido_1, v.ValorIssRetido, "Valor do ISS Retido");
  Dinheiro("OutrasRetencoes", "#23", NrOcorrOutrasRet, v.OutrasRetencoes, "Valor de Outras Retenções");
  Dinheiro("BaseCalculo", "#24", NrOcorrBaseCalc, v.BaseCalculo, "Valor da Base de Cálculo do ISSQN");
  if (static_cast<int16_t>(NrOcorrAliquota) >= 0) {
    Campo(FormatoAliq, "#25", "Aliquota", 1, 5, NrOcorrAliquota, AjustarAliquota(DivAliq100, v.Aliquota), "Alíquota");
  }
  Dinheiro("ValorLiquidoNfse", "#26", NrOcorrValLiq, v.ValorLiquidoNfse, "Valor Liquido da NFS-e");
  Dinheiro("ValorIssRetido", "#22", NrOcorrValorISSRetido_2, v.ValorIssRetido, "Valor do ISS Retido");
  Dinheiro("DescontoIncondicionado", "#27", NrOcorrDescIncond, v.DescontoIncondicionado,
           "Valor Desconto Incondicionado");
  Dinheiro("DescontoCondicionado", "#28", NrOcorrDescCond, v.DescontoCondicionado, "Valor Desconto Condicionado");
}

void TNFSeW_Ginfes::TribEmTexto() {
  const TNFSe& n = *NFSe;
  const TtotTrib& tot = n.Servico.Valores.totTrib;
  const TtribFed& fed = n.Servico.Valores.tribFed;
  if (!(tot.pTotTribFed > 0 || tot.pTotTribEst > 0 || tot.pTotTribMun > 0 || tot.pTotTribSN > 0)) return;
  AbrirGrupoNoTexto(FTexto, "trib");
  if (fed.CST != TCST::cstVazio) {
    AbrirGrupoNoTexto(FTexto, "tribFed");
    AbrirGrupoNoTexto(FTexto, "piscofins");
    Texto("#1", "CST", 2, 2, 1, CSTParaStr(fed.CST), "CST do PIS/COFINS");
    const bool aliquotasObrigatorias = fed.CST == TCST::cst04 || fed.CST == TCST::cst06;
    if (fed.vBCPisCofins > 0 || fed.pAliqPis > 0 || fed.pAliqCofins > 0 || fed.vPis > 0 || fed.vCofins > 0 ||
        aliquotasObrigatorias) {
      for (const CampoGinfes& c : kPisCofins) {
        const int16_t ocorrencia = c.Ocorrencia == -2 ? (aliquotasObrigatorias ? 1 : 0) : c.Ocorrencia;
        Campo(c.Tipo, "#1", c.Tag, c.Min, c.Max, ocorrencia, c.Valor(n), c.Descricao);
      }
    }
    FecharGrupoNoTexto(FTexto, "piscofins");
    FecharGrupoNoTexto(FTexto, "tribFed");
  }
  AbrirGrupoNoTexto(FTexto, "totTrib");
  if (tot.pTotTribFed > 0 || tot.pTotTribEst > 0 || tot.pTotTribMun > 0) {
    AbrirGrupoNoTexto(FTexto, "pTotTrib");
    for (const CampoGinfes& c : kPTotTrib) Campo(c.Tipo, "#1", c.Tag, c.Min, c.Max, c.Ocorrencia, c.Valor(n), c.Descricao);
    FecharGrupoNoTexto(FTexto, "pTotTrib");
  } else {
    for (const CampoGinfes& c : kPTotTribSN) {
      Campo(c.Tipo, "#1", c.Tag, c.Min, c.Max, c.Ocorrencia, c.Valor(n), c.Descricao);
    }
  }
  FecharGrupoNoTexto(FTexto, "totTrib");
  FecharGrupoNoTexto(FTexto, "trib");
}

bool TNFSeW_Ginfes::IBSCBSCabeNoTexto() const {
  const TIBSCBSDPS& g = NFSe->IBSCBS;
  const bool destinatario = !g.dest.xNome.empty() && GerarDest;
  const bool imovel = GerarImovel && (!g.imovel.cCIB.empty() || !g.imovel.ender.xLgr.empty());
  const bool documentos = g.valores.gReeRepRes.documentos.Count() > 0 && GerargReeRepRes;
  return !destinatario && !imovel && !documentos;
}

// The family's IBS/CBS group (GravarIBSCBS, GravarTrib, GravarGIBSCBS) closed by Ginfes's NFS-e
// values (GravarValoresIBSCBS), for a group IBSCBSCabeNoTexto takes.
void TNFSeW_Ginfes::IBSCBSEmTexto() {
  const TIBSCBSDPS& g = NFSe->IBSCBS;
  AbrirGrupoNoTexto(FTexto, TagIBSCBS);
  Texto("#1", "finNFSe", 1, 1, NrOcorrfinNFSe, finNFSeParaStr(g.finNFSe), "");
  Texto("#1", "indFinal", 1, 1, NrOcorrindFinal, indFinalParaStr(g.indFinal), "");
  Texto("#1", "cIndOp", 6, 6, NrOcorrcIndOp, g.cIndOp, "");
  Texto("#1", "tpOper", 1, 1, NrOcorrtpOper, tpOperGovNFSeParaStr(g.tpOper), "");
  if (g.gRefNFSe.Count() > 0) {
    static constexpr std::string_view kDescricaoRefNFSe = "Chave da NFS-e referenciada";
    if (g.gRefNFSe.Count() > 99) {
      RegistrarAlerta("BB02", "gRefNFSe", kDescricaoRefNFSe,
                      "Número de ocorrências maior que o máximo permitido - Máximo 99");
    }
    // The group never takes the writer's default prefix.
    FTexto += "<gRefNFSe>";
    for (int i = 0; i < g.gRefNFSe.Count(); ++i) {
      Texto("#1", "refNFSe", 50, 50, 1, g.gRefNFSe.Items(i)->refNFSe, kDescricaoRefNFSe);
    }
    FTexto += "</gRefNFSe>";
  }
  Texto("#1", "tpEnteGov", 1, 1, 0, dfe::TpEnteGovParaTexto(g.tpEnteGov), "");
  Texto("#1", "indDest", 1, 1, NrOcorrindDest, indDestParaStr(g.indDest), "");
  AbrirGrupoNoTexto(FTexto, "valores");
  AbrirGrupoNoTexto(FTexto, "trib");
  const TgIBSCBS& ibscbs = g.valores.trib.gIBSCBS;
  AbrirGrupoNoTexto(FTexto, "gIBSCBS");
  Texto("#1", TagCST, 3, 3, NrOcorrCST, dfe::CSTIBSCBSParaTexto(ibscbs.CST), "");
  Texto("#1", "cClassTrib", 6, 6, 1, ibscbs.cClassTrib, "");
  Texto("#1", "cCredPres", 2, 2, NrOcorrcCredPres, dfe::CCredPresParaTexto(ibscbs.cCredPres), "");
  const TgTribRegular& regular = ibscbs.gTribRegular;
  if (regular.CSTReg != TCSTIBSCBS::cstNenhum && !regular.cClassTribReg.empty() && GerarTribRegular) {
    AbrirGrupoNoTexto(FTexto, "gTribRegular");
    Texto("#1", TagCSTReg, 3, 3, NrOcorrCSTReg, dfe::CSTIBSCBSParaTexto(regular.CSTReg), "");
    Texto("#1", "cClassTribReg", 6, 6, 1, regular.cClassTribReg, "");
    FecharGrupoNoTexto(FTexto, "gTribRegular");
  }
  const TgDif& dif = ibscbs.gDif;
  if ((dif.pDifUF > 0 || dif.pDifMun > 0 || dif.pDifCBS > 0) && GerargDif) {
    AbrirGrupoNoTexto(FTexto, "gDif");
    Decimal("pDifUF", 15, 1, dif.pDifUF, "");
    Decimal("pDifMun", 15, 1, dif.pDifMun, "");
    Decimal("pDifCBS", 15, 1, dif.pDifCBS, "");
    FecharGrupoNoTexto(FTexto, "gDif");
  }
  FecharGrupoNoTexto(FTexto, "gIBSCBS");
  FecharGrupoNoTexto(FTexto, "trib");
  const TIBSCBSNfse& nfse = NFSe->infNFSe.IBSCBS;
  Campo(tcInt, "#1", "cLocalidadeIncid", 7, 7, 1, nfse.cLocalidadeIncid, "Código da localidade de incidência");
  Decimal("pRedutor", 7, 1, nfse.pRedutor, "Percentual de redução");
  Decimal("vBC", 15, 0, nfse.valores.vBC, "Base de cálculo do IBS/CBS");
  FecharGrupoNoTexto(FTexto, "valores");
  FecharGrupoNoTexto(FTexto, TagIBSCBS);
}

void TNFSeW_Ginfes::CnpjEmTexto(std::string_view ACnpj) {
  Texto("#34", "Cnpj", 14, 14, 1, foundation::FiltrarDigitos(ACnpj), "CNPJ(MF)");
}

void TNFSeW_Ginfes::CpfCnpjEmTexto(std::string_view ACpfCnpj) {
  const std::string digitos = foundation::FiltrarDigitos(ACpfCnpj);
  AbrirGrupoNoTexto(FTexto, "CpfCnpj");
  if (digitos.size() > 11) {
    CnpjEmTexto(digitos);
  } else {
    Texto("#34", "Cpf", 11, 11, 1, digitos, "CPF");
  }
  FecharGrupoNoTexto(FTexto, "CpfCnpj");
}

void TNFSeW_Ginfes::PrestadorEmTexto() {
  const TIdentificacao& id = NFSe->Prestador.IdentificacaoPrestador;
  AbrirGrupoNoTexto(FTexto, "Prestador");
  CnpjEmTexto(id.CpfCnpj);
  Texto("#35", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal, "Inscrição Municipal");
  FecharGrupoNoTexto(FTexto, "Prestador");
}

void TNFSeW_Ginfes::TomadorEmTexto() {
  const TDadosTomador& t = NFSe->Tomador;
  // A municipal registration alone does not make a taker; Ginfes takes an empty "Tomador" then.
  if (t.IdentificacaoTomador.CpfCnpj.empty() && t.RazaoSocial.empty() && t.Endereco.Endereco.empty() &&
      t.Contato.Telefone.empty() && t.Contato.Email.empty()) {
    if (GerarTagTomadorMesmoVazia) {
      AbrirGrupoNoTexto(FTexto, "Tomador");
      FecharGrupoNoTexto(FTexto, "Tomador");
    }
    return;
  }
  AbrirGrupoNoTexto(FTexto, "Tomador");
  const TIdentificacao& id = t.IdentificacaoTomador;
  if (!id.CpfCnpj.empty() || !id.InscricaoMunicipal.empty()) {
    AbrirGrupoNoTexto(FTexto, "IdentificacaoTomador");
    if (!id.CpfCnpj.empty()) CpfCnpjEmTexto(id.CpfCnpj);
    if (static_cast<int16_t>(NrOcorrInscMunTomador) >= 0) {
      Texto("#37", "InscricaoMunicipal", 1, 15, NrOcorrInscMunTomador, id.InscricaoMunicipal, "Inscrição Municipal");
    }
    if (static_cast<int16_t>(NrOcorrInscEstTomador) >= 0) {
      Texto("#38", "InscricaoEstadual", 1, 20, NrOcorrInscEstTomador, id.InscricaoEstadual, "Inscrição Estadual");
    }
    Texto("#39", "Nif", 1, 40, 0, id.Nif, "NIF");
    FecharGrupoNoTexto(FTexto, "IdentificacaoTomador");
  }
  Texto("#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão social ou Nome");
  EnderecoEmTexto();
  const TContato& c = t.Contato;
  if (!c.Telefone.empty() || !c.Email.empty()) {
    AbrirGrupoNoTexto(FTexto, "Contato");
    if (static_cast<int16_t>(NrOcorrFoneTomador) >= 0) {
      Texto("#46", "Telefone", 1, 11, NrOcorrFoneTomador, foundation::FiltrarDigitos(c.Telefone), "Telefone");
    }
    if (static_cast<int16_t>(NrOcorrEmailTomador) >= 0) {
      Texto("#47", "Email", 1, 80, NrOcorrEmailTomador, c.Email, "Endereço de E-mail");
    }
    FecharGrupoNoTexto(FTexto, "Contato");
  }
  FecharGrupoNoTexto(FTexto, "Tomador");
}

void TNFSeW_Ginfes::EnderecoEmTexto() {
  const TEndereco& e = NFSe->Tomador.Endereco;
  if (!Brasileiro(e)) {
    if (e.Endereco.empty()) return;
    AbrirGrupoNoTexto(FTexto, "EnderecoExterior");
    for (const CampoGinfes& c : kEnderecoExterior) {
      Campo(c.Tipo, "#1", c.Tag, c.Min, c.Max, c.Ocorrencia, c.Valor(*NFSe), c.Descricao);
    }
    FecharGrupoNoTexto(FTexto, "EnderecoExterior");
    return;
  }
  // A complement alone does not make an address.
  if (e.Endereco.empty() && e.Numero.empty() && e.Bairro.empty() && e.CodigoMunicipio.empty() && e.UF.empty() &&
      e.CEP.empty()) {
    return;
  }
  AbrirGrupoNoTexto(FTexto, "Endereco");
  Texto("#39", "Endereco", 1, 125, 0, e.Endereco, "Logradouro");
  Texto("#40", "Numero", 1, 10, 0, e.Numero, "Número do Logradouro");
  if (static_cast<int16_t>(NrOcorrComplTomador) >= 0) {
    Texto("#41", "Complemento", 1, 60, NrOcorrComplTomador, e.Complemento, "Complemento");
  }
  Texto("#42", "Bairro", 1, 60, 0, e.Bairro, "Bairro");
  const std::string municipio = foundation::FiltrarDigitos(e.CodigoMunicipio);
  Texto("#43", "CodigoMunicipio", 7, 7, 0, municipio, "Código IBGE do município");
  Texto("#44", "Uf", 2, 2, 0, e.UF, "Sigla da UF");
  // The country belongs to a taker abroad only, unless the municipality always asks for it.
  if ((municipio == "9999999" || NrOcorrCodigoPaisTomador == 1) && static_cast<int16_t>(NrOcorrCodigoPaisTomador) >= 0) {
    Campo(tcInt, "#45", "CodigoPais", 4, 4, NrOcorrCodigoPaisTomador, e.CodigoPais, "Código do País");
  }
  Texto("#45", "Cep", 8, 8, 0, foundation::FiltrarDigitos(e.CEP), "CEP");
  FecharGrupoNoTexto(FTexto, "Endereco");
}

void TNFSeW_Ginfes::IntermediarioEmTexto() {
  const TDadosIntermediario& i = NFSe->Intermediario;
  if (i.RazaoSocial.empty() && i.Identificacao.CpfCnpj.empty()) return;
  AbrirGrupoNoTexto(FTexto, "IntermediarioServico");
  Texto("#48", "RazaoSocial", 1, 115, 1, i.RazaoSocial, "Razão social ou Nome");
  CpfCnpjEmTexto(i.Identificacao.CpfCnpj);
  Texto("#50", "InscricaoMunicipal", 1, 15, 0, i.Identificacao.InscricaoMunicipal, "Inscrição Municipal");
  FecharGrupoNoTexto(FTexto, "IntermediarioServico");
}

void TNFSeW_Ginfes::ConstrucaoCivilEmTexto() {
  const TDadosConstrucaoCivil& c = NFSe->ConstrucaoCivil;
  if (c.CodigoObra.empty()) return;
  AbrirGrupoNoTexto(FTexto, TagConstrucaoCivil);
  Texto("#51", "CodigoObra", 1, 15, 1, c.CodigoObra, "Código da Obra");
  Texto("#52", "Art", 1, 15, 1, c.Art, "Arte");
  FecharGrupoNoTexto(FTexto, TagConstrucaoCivil);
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
