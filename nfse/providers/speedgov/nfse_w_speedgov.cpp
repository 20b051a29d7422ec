// nfse/providers/speedgov/nfse_w_speedgov.cpp — SpeedGov's RPS: its options and its own groups,
// each group's elements a table of (element, kind, length, presence, value).
#include "nfse/providers/speedgov/nfse_w_speedgov.h"

#include <span>

#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

// One element of a group: 1 written always (an empty value gives an empty element and an alert),
// 0 only with a value; the value read from the note through the writer.
struct CampoSpeedGov {
  const char* Tag;
  TOrvoTipoCampo Tipo;
  int16_t Min, Max;
  int16_t Ocorrencia;
  rtl::Variant (*Valor)(TNFSeW_ABRASFv1&, const TNFSe&);
  const char* Descricao;
};

using V = rtl::Variant;
using W = TNFSeW_ABRASFv1;

// The IBS total: the state IBS plus the municipal IBS.
double IBSValorTotal(const TNFSe& ANota) {
  return ANota.IBSCBS.valores.ValorIbsEstadual + ANota.IBSCBS.valores.ValorIbsMunicipal;
}

// "DhEmi": the issue date-time and the offset of the prestador's state at that date.
std::string DhEmiSpeedGov(const TNFSe& ANota) {
  if (ANota.DataEmissao <= 0) return {};
  return foundation::DataHoraIso(ANota.DataEmissao) +
         foundation::TextoDoFusoHorario(ANota.Prestador.Endereco.UF, ANota.DataEmissao);
}

const TIBSCBSNfse& IbsNfse(const TNFSe& n) { return n.infNFSe.IBSCBS; }
const Tvalorestrib& IbsDps(const TNFSe& n) { return n.IBSCBS.valores; }

// The national DPS data of the note.
const CampoSpeedGov kDadosDPS[] = {
    {"TpEmit", tcStr, 1, 1, 0, [](W&, const TNFSe& n) -> V { return tpEmitParaStr(n.tpEmit); }, "Tipo de Emitente"},
    {"TpAmb", tcStr, 1, 1, 0, [](W& w, const TNFSe&) -> V { return dfe::TipoAmbienteParaTexto(w.Ambiente); },
     "Tipo de Ambiente"},
    {"DhEmi", tcStr, 25, 25, 0, [](W&, const TNFSe& n) -> V { return DhEmiSpeedGov(n); }, "Data de emissão"},
    {"VerAplic", tcStr, 1, 20, 0, [](W&, const TNFSe& n) -> V { return n.verAplic; }, "Versão do Aplicativo"},
    {"CLocEmi", tcStr, 7, 7, 0, [](W&, const TNFSe& n) -> V { return n.cLocEmi; }, "Código do Local de Emissão"},
    {"CLocPrestacao", tcStr, 7, 7, 0, [](W&, const TNFSe& n) -> V { return n.Servico.CodigoMunicipio; },
     "Código do Local da Prestação"},
    {"CTribNac", tcStr, 6, 6, 0, [](W&, const TNFSe& n) -> V { return n.Servico.CodigoServicoNacional; },
     "Código de Tributação Nacional"},
    {"TribIssqn", tcStr, 1, 1, 0,
     [](W&, const TNFSe& n) -> V { return tribISSQNParaStr(n.Servico.Valores.tribMun.tribISSQN); },
     "Tributação do ISSQN"},
    {"TpRetIssqn", tcStr, 2, 2, 0,
     [](W&, const TNFSe& n) -> V { return tpRetISSQNParaStr(n.Servico.Valores.tribMun.tpRetISSQN); },
     "Tipo de Retenção do ISSQN"},
    {"OpSimpNac", tcStr, 1, 1, 0, [](W&, const TNFSe& n) -> V { return OptanteSNParaStr(n.OptanteSN); },
     "Indicador do Optante pelo Simples Nacional"},
    {"RegEspTrib", tcStr, 1, 10, 0,
     [](W& w, const TNFSe& n) -> V { return w.Owner().RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao); },
     "Regime Especial de Tributação do ISSQN"},
    // The assessment regime belongs to the ME/EPP option only.
    {"RegApTribSN", tcStr, 1, 1, 0,
     [](W&, const TNFSe& n) -> V {
       return n.OptanteSN == TOptanteSN::osnOptanteMEEPP ? RegimeApuracaoSNParaStr(n.RegimeApuracaoSN) : std::string();
     },
     "Regime de Apuração do Simples Nacional"},
    {"serie", tcStr, 1, 5, 0, [](W&, const TNFSe& n) -> V { return n.IdentificacaoRps.Serie; }, "Série da DPS"},
    {"nDPS", tcStr, 1, 15, 0, [](W&, const TNFSe& n) -> V { return n.IdentificacaoRps.Numero; }, "Número da DPS"},
    {"dCompet", tcDat, 10, 10, 0, [](W&, const TNFSe& n) -> V { return rtl::VarFromDateTime(n.Competencia); },
     "Data de Competência"},
};

const TDadosdaPessoa& Dest(const TNFSe& n) { return n.IBSCBS.dest; }

const CampoSpeedGov kDestinatarioNome[] = {
    {"CnpjCpf", tcStr, 11, 14, 0, [](W&, const TNFSe& n) -> V { return foundation::FiltrarDigitos(Dest(n).CNPJCPF); },
     "CNPJ/CPF do Destinatário"},
    {"Nome", tcStr, 1, 300, 1, [](W&, const TNFSe& n) -> V { return Dest(n).xNome; }, "Nome do Destinatário"},
};

const CampoSpeedGov kDestinatarioEndereco[] = {
    {"Logradouro", tcStr, 1, 255, 1, [](W&, const TNFSe& n) -> V { return Dest(n).ender.xLgr; }, "Logradouro"},
    {"Numero", tcStr, 1, 60, 1, [](W&, const TNFSe& n) -> V { return Dest(n).ender.nro; }, "Número"},
    {"Complemento", tcStr, 1, 156, 0, [](W&, const TNFSe& n) -> V { return Dest(n).ender.xCpl; }, "Complemento"},
    {"Bairro", tcStr, 1, 60, 1, [](W&, const TNFSe& n) -> V { return Dest(n).ender.xBairro; }, "Bairro"},
    {"Cidade", tcStr, 1, 60, 1, [](W&, const TNFSe& n) -> V { return Dest(n).ender.DescricaoMunicipio; }, "Cidade"},
    {"UF", tcStr, 1, 60, 1, [](W&, const TNFSe& n) -> V { return Dest(n).ender.UF; }, "UF"},
    {"CEP", tcStr, 1, 60, 1, [](W&, const TNFSe& n) -> V { return Dest(n).ender.endNac.CEP; }, "CEP"},
    {"CodMunicipio", tcStr, 1, 60, 1,
     [](W&, const TNFSe& n) -> V { return std::to_string(Dest(n).ender.endNac.cMun); }, "Código do Município"},
    {"CodPais", tcStr, 1, 60, 1, [](W&, const TNFSe& n) -> V { return std::to_string(Dest(n).ender.endExt.cPais); },
     "Código do País"},
};

const CampoSpeedGov kDestinatarioContato[] = {
    {"Email", tcStr, 1, 80, 0, [](W&, const TNFSe& n) -> V { return Dest(n).email; }, "E-mail"},
    {"Telefone", tcStr, 6, 20, 0, [](W&, const TNFSe& n) -> V { return Dest(n).fone; }, "Telefone"},
};

const TIBSCBSDPS& Controle(const TNFSe& n) { return n.IBSCBS; }

// "TpOper" and "IndDest" take their presence from the writer's options: -1 marks them.
const CampoSpeedGov kControleIBSCBS[] = {
    {"FinNFSe", tcStr, 1, 1, 1, [](W&, const TNFSe& n) -> V { return finNFSeParaStr(Controle(n).finNFSe); },
     "Finalidade da NFS-e"},
    {"IndFinal", tcStr, 1, 1, 1, [](W&, const TNFSe& n) -> V { return indFinalParaStr(Controle(n).indFinal); },
     "Indicador de Consumidor Final"},
    {"TpOper", tcStr, 1, 1, -1, [](W&, const TNFSe& n) -> V { return tpOperGovNFSeParaStr(Controle(n).tpOper); },
     "Tipo de Operação"},
    {"TpEnteGov", tcStr, 1, 1, 0, [](W&, const TNFSe& n) -> V { return dfe::TpEnteGovParaTexto(Controle(n).tpEnteGov); },
     "Tipo de Ente Governamental"},
    {"IndDest", tcStr, 1, 1, -2, [](W&, const TNFSe& n) -> V { return indDestParaStr(Controle(n).indDest); },
     "Indicador do Destinatário"},
    {"CIndOp", tcStr, 6, 6, 1, [](W&, const TNFSe& n) -> V { return Controle(n).cIndOp; },
     "Código Indicador da Operação"},
    {"CST", tcStr, 6, 6, 0,
     [](W&, const TNFSe& n) -> V { return dfe::CSTIBSCBSParaTexto(IbsDps(n).trib.gIBSCBS.CST); }, "CST do IBS/CBS"},
    {"cClassTrib", tcStr, 6, 6, 0, [](W&, const TNFSe& n) -> V { return IbsDps(n).trib.gIBSCBS.cClassTrib; },
     "Código de Classificação Tributária"},
};

// The values of the group, all optional: the rates up to five characters, the amounts fifteen.
const CampoSpeedGov kIBSCBS[] = {
    {"IBSCBSBaseCalculo", tcDe2, 1, 15, 0, [](W&, const TNFSe& n) -> V { return IbsNfse(n).valores.vBC; },
     "Valor da Base de Cálculo do ISSQN"},
    {"IBSUFAliquota", tcDe2, 1, 5, 0, [](W&, const TNFSe& n) -> V { return IbsDps(n).IbsEstadual; },
     "Alíquota do IBS Estadual"},
    {"IBSMunAliquota", tcDe2, 1, 5, 0, [](W&, const TNFSe& n) -> V { return IbsDps(n).IbsMunicipal; },
     "Alíquota do IBS Municipal"},
    {"CBSAliquota", tcDe2, 1, 5, 0, [](W&, const TNFSe& n) -> V { return IbsDps(n).Cbs; }, "Alíquota da CBS"},
    {"IBSUFValor", tcDe2, 1, 15, 0, [](W&, const TNFSe& n) -> V { return IbsDps(n).ValorIbsEstadual; },
     "Valor do IBS Estadual"},
    {"IBSMunValor", tcDe2, 1, 15, 0, [](W&, const TNFSe& n) -> V { return IbsDps(n).ValorIbsMunicipal; },
     "Valor do IBS Municipal"},
    {"CBSValor", tcDe2, 1, 15, 0, [](W&, const TNFSe& n) -> V { return IbsDps(n).ValorCbs; }, "Valor da CBS"},
    {"IBSUFPercReducao", tcDe2, 1, 15, 0, [](W&, const TNFSe& n) -> V { return IbsNfse(n).valores.uf.pRedAliqUF; },
     "Percentual de Redução do IBS Estadual"},
    {"IBSMunPercReducao", tcDe2, 1, 15, 0,
     [](W&, const TNFSe& n) -> V { return IbsNfse(n).valores.mun.pRedAliqMun; },
     "Percentual de Redução do IBS Municipal"},
    {"CBSPercReducao", tcDe2, 1, 15, 0, [](W&, const TNFSe& n) -> V { return IbsNfse(n).valores.fed.pRedAliqCBS; },
     "Percentual de Redução da CBS"},
    {"IBSUFAliquotaEfetiva", tcDe2, 1, 15, 0,
     [](W&, const TNFSe& n) -> V { return IbsNfse(n).valores.uf.pAliqEfetUF; },
     "Alíquota Efetiva do IBS Estadual"},
    {"IBSMunAliquotaEfetiva", tcDe2, 1, 15, 0,
     [](W&, const TNFSe& n) -> V { return IbsNfse(n).valores.mun.pAliqEfetMun; },
     "Alíquota Efetiva do IBS Municipal"},
    {"CBSAliquotaEfetiva", tcDe2, 1, 15, 0,
     [](W&, const TNFSe& n) -> V { return IbsNfse(n).valores.fed.pAliqEfetCBS; }, "Alíquota Efetiva da CBS"},
    {"IBSUFPercDiferimento", tcDe2, 1, 15, 0,
     [](W&, const TNFSe& n) -> V { return IbsDps(n).trib.gIBSCBS.gDif.pDifUF; },
     "Percentual de Diferimento do IBS Estadual"},
    {"IBSMunPercDiferimento", tcDe2, 1, 15, 0,
     [](W&, const TNFSe& n) -> V { return IbsDps(n).trib.gIBSCBS.gDif.pDifMun; },
     "Percentual de Diferimento do IBS Municipal"},
    {"CBSPercDiferimento", tcDe2, 1, 15, 0,
     [](W&, const TNFSe& n) -> V { return IbsDps(n).trib.gIBSCBS.gDif.pDifCBS; },
     "Percentual de Diferimento da CBS"},
    {"IBSUFValorDiferido", tcDe2, 1, 15, 0,
     [](W&, const TNFSe& n) -> V { return IbsNfse(n).totCIBS.gIBS.gIBSUFTot.vDifUF; },
     "Valor Diferido do IBS Estadual"},
    {"IBSMunValorDiferido", tcDe2, 1, 15, 0,
     [](W&, const TNFSe& n) -> V { return IbsNfse(n).totCIBS.gIBS.gIBSMunTot.vDifMun; },
     "Valor Diferido do IBS Municipal"},
    {"CBSValorDiferido", tcDe2, 1, 15, 0, [](W&, const TNFSe& n) -> V { return IbsNfse(n).totCIBS.gCBS.vDifCBS; },
     "Valor Diferido da CBS"},
    {"IBSCreditoPresumidoAliq", tcDe2, 1, 15, 0,
     [](W&, const TNFSe& n) -> V { return IbsNfse(n).totCIBS.gIBS.gIBSCredPres.pCredPresIBS; },
     "Alíquota do Crédito Presumido do IBS"},
    {"IBSCreditoPresumidoValor", tcDe2, 1, 15, 0,
     [](W&, const TNFSe& n) -> V { return IbsNfse(n).totCIBS.gIBS.gIBSCredPres.vCredPresIBS; },
     "Valor do Crédito Presumido do IBS"},
    {"CBSCreditoPresumidoAliq", tcDe2, 1, 15, 0,
     [](W&, const TNFSe& n) -> V { return IbsNfse(n).totCIBS.gCBS.gCBSCredPres.pCredPresCBS; },
     "Alíquota do Crédito Presumido da CBS"},
    {"CBSCreditoPresumidoValor", tcDe2, 1, 15, 0,
     [](W&, const TNFSe& n) -> V { return IbsNfse(n).totCIBS.gCBS.gCBSCredPres.vCredPresCBS; },
     "Valor do Crédito Presumido da CBS"},
    {"IBSValorTotal", tcDe2, 1, 15, 0, [](W&, const TNFSe& n) -> V { return IBSValorTotal(n); },
     "Valor Total do IBS"},
    {"ValorTotalComTributos", tcDe2, 1, 15, 0,
     [](W&, const TNFSe& n) -> V { return n.Servico.Valores.ValorTotalNotaFiscal; }, "Valor Total com Tributos"},
    {"LocalidadeIncidenciaCod", tcStr, 1, 7, 0,
     [](W&, const TNFSe& n) -> V {
       return IbsNfse(n).cLocalidadeIncid > 0 ? std::to_string(IbsNfse(n).cLocalidadeIncid) : std::string();
     },
     "Código da Localidade de Incidência"},
    {"LocalidadeIncidenciaNome", tcStr, 1, 100, 0, [](W&, const TNFSe& n) -> V { return IbsNfse(n).xLocalidadeIncid; },
     "Nome da Localidade de Incidência"},
    {"PercRedutorCompraGov", tcDe2, 1, 15, 0, [](W&, const TNFSe& n) -> V { return IbsNfse(n).pRedutor; },
     "Percentual Redutor de Compra Governamental"},
};

const TValores& Valores(const TNFSe& n) { return n.Servico.Valores; }

// The PIS/COFINS elements after the layout's values.
const CampoSpeedGov kPisCofins[] = {
    {"CSTPisCofins", tcStr, 2, 2, 0, [](W&, const TNFSe& n) -> V { return CSTParaStr(Valores(n).tribFed.CST); },
     "CST do PIS/COFINS"},
    // A PIS/COFINS base of its own only when it differs from the ISS base.
    {"BaseCalculoPisCofins", tcDe2, 1, 15, 0,
     [](W&, const TNFSe& n) -> V {
       const TValores& v = Valores(n);
       return v.BaseCalculoPisCofins > 0 && v.BaseCalculoPisCofins != v.BaseCalculo ? v.BaseCalculoPisCofins
                                                                                      : v.BaseCalculo;
     },
     "Base de Cálculo do PIS/COFINS"},
    {"TipoRetencaoPisCofins", tcInt, 1, 1, 0,
     [](W&, const TNFSe& n) -> V { return static_cast<int32_t>(Valores(n).tpRetPisCofins); },
     "Tipo de Retenção do PIS/COFINS"},
    {"AliqPis", tcDe4, 1, 5, 0, [](W&, const TNFSe& n) -> V { return Valores(n).AliquotaPis; }, "Alíquota do PIS"},
    {"AliqCofins", tcDe4, 1, 5, 0, [](W&, const TNFSe& n) -> V { return Valores(n).AliquotaCofins; },
     "Alíquota do COFINS"},
};

// The elements of the table into ANo. A presence of -1 follows the writer's NrOcorrtpOper, -2 its
// NrOcorrindDest.
void GravarCampos(W& AEscritor, dfe::TOrvoXmlNode& ANo, std::span<const CampoSpeedGov> ACampos, const TNFSe& ANota) {
  for (const CampoSpeedGov& c : ACampos) {
    int16_t ocorrencia = c.Ocorrencia;
    if (ocorrencia == -1) ocorrencia = static_cast<int16_t>(AEscritor.NrOcorrtpOper);
    else if (ocorrencia == -2) ocorrencia = static_cast<int16_t>(AEscritor.NrOcorrindDest);
    ANo.AppendChild(
        AEscritor.GerarCampo(c.Tipo, "#1", c.Tag, c.Min, c.Max, ocorrencia, c.Valor(AEscritor, ANota), c.Descricao));
  }
}

bool Preenchido(const std::string& ATexto) { return !rtl::Trim(ATexto).empty(); }

}  // namespace

namespace {

// The service's codes and descriptions after the municipality, and the tax totals after the
// layout's values (CBS, state IBS and municipal IBS): each only with a value.
using W1 = TNFSeW_ABRASFv1;
const W1::TCampo kCamposServicoFinal[] = {
    {.Chave = "cNBS", .Tag = "cNBS", .Id = "#1", .Max = 9,
     .Valor = [](W1& e) -> V { return e.NFSe->Servico.CodigoNBS; }, .Descricao = "Código NBS"},
    {.Chave = "xDescServ", .Tag = "xDescServ", .Id = "#1", .Max = 2000,
     .Valor = [](W1& e) -> V { return e.NFSe->Servico.Descricao; }, .Descricao = "Descrição do Serviço"},
    {.Chave = "cIntContrib", .Tag = "cIntContrib", .Id = "#1", .Max = 2000,
     .Valor = [](W1& e) -> V { return e.NFSe->Servico.CodigoInterContr; },
     .Descricao = "Código Interno do Contribuinte"},
};
const W1::TCampo kCamposTotaisTributos[] = {
    {.Chave = "pTotTribFed", .Tag = "pTotTribFed", .Id = "#1", .Tipo = tcDe2, .Max = 15,
     .Valor = [](W1& e) -> V { return IbsDps(*e.NFSe).ValorCbs; }, .Descricao = "Total dos Tributos Federais"},
    {.Chave = "pTotTribEst", .Tag = "pTotTribEst", .Id = "#1", .Tipo = tcDe2, .Max = 15,
     .Valor = [](W1& e) -> V { return IbsDps(*e.NFSe).ValorIbsEstadual; },
     .Descricao = "Total dos Tributos Estaduais"},
    {.Chave = "pTotTribMun", .Tag = "pTotTribMun", .Id = "#1", .Tipo = tcDe2, .Max = 15,
     .Valor = [](W1& e) -> V { return IbsDps(*e.NFSe).ValorIbsMunicipal; },
     .Descricao = "Total dos Tributos Municipais"},
};

// A group of SpeedGov's tables, appended when the note holds what it needs.
template <const char* AGrupo, std::span<const CampoSpeedGov> (*ACampos)(), bool (*ATem)(const TNFSe&)>
void GrupoSpeedGov(W1& AEscritor, dfe::TOrvoXmlNode& ANo) {
  const TNFSe& n = *AEscritor.NFSe;
  if (!ATem(n)) return;
  TNFSeWClass::TNode grupo = AEscritor.NovoElemento(AGrupo);
  GravarCampos(AEscritor, *grupo, ACampos(), n);
  ANo.AppendChild(std::move(grupo));
}

constexpr char kDadosDPSTag[] = "DadosDPS";
constexpr char kControleIBSCBSTag[] = "ControleIBSCBS";
constexpr char kIBSCBSTag[] = "IBSCBS";
std::span<const CampoSpeedGov> CamposDadosDPS() { return kDadosDPS; }
std::span<const CampoSpeedGov> CamposControleIBSCBS() { return kControleIBSCBS; }
std::span<const CampoSpeedGov> CamposIBSCBS() { return kIBSCBS; }
bool TemLocalDeEmissao(const TNFSe& n) { return Preenchido(n.cLocEmi); }
bool TemIndicadorDaOperacao(const TNFSe& n) { return Preenchido(n.IBSCBS.cIndOp); }
bool TemLocalDeIncidencia(const TNFSe& n) {
  const TIBSCBSNfse& incidencia = n.infNFSe.IBSCBS;
  return Preenchido(incidencia.xLocalidadeIncid) || incidencia.cLocalidadeIncid > 0;
}

// "Destinatario" of the recipient with a name (the address block only with a city or country
// name); nothing without a name.
void GravarDestinatario(W1& AEscritor, dfe::TOrvoXmlNode& ANo) {
  const TNFSe& n = *AEscritor.NFSe;
  const TDadosdaPessoa& d = n.IBSCBS.dest;
  if (d.xNome.empty()) return;
  TNFSeWClass::TNode no = AEscritor.NovoElemento("Destinatario");
  GravarCampos(AEscritor, *no, kDestinatarioNome, n);
  if (!d.ender.DescricaoMunicipio.empty() || !d.xPais.empty()) GravarCampos(AEscritor, *no, kDestinatarioEndereco, n);
  GravarCampos(AEscritor, *no, kDestinatarioContato, n);
  ANo.AppendChild(std::move(no));
}

}  // namespace

void AjustarEscritaSpeedGov(TNFSeW_ABRASFv1& AEscritor) {
  TNFSeW_ABRASFv1& w = AEscritor;
  w.FormatoItemListaServico = TFormatoItemListaServico::filsNaoSeAplica;
  // "InfRps": the layout's, then the national DPS data, the IBS/CBS control and values, the
  // competence. The recipient stays in the layout's place, written once.
  w.CamposInfRps.Substituir("Destinatario", {.Chave = "Destinatario", .Escrever = &GravarDestinatario});
  w.CamposInfRps.Acrescentar({.Chave = "DadosDPS", .Escrever = &GrupoSpeedGov<kDadosDPSTag, &CamposDadosDPS,
                                                                              &TemLocalDeEmissao>});
  w.CamposInfRps.Acrescentar({.Chave = "ControleIBSCBS", .Escrever = &GrupoSpeedGov<kControleIBSCBSTag,
                                                                                    &CamposControleIBSCBS,
                                                                                    &TemIndicadorDaOperacao>});
  w.CamposInfRps.Acrescentar(
      {.Chave = "IBSCBS", .Escrever = &GrupoSpeedGov<kIBSCBSTag, &CamposIBSCBS, &TemLocalDeIncidencia>});
  w.CamposInfRps.Acrescentar({.Chave = "DataCompetencia", .Tag = "DataCompetencia", .Id = "#1", .Tipo = tcDat,
                              .Max = 10, .Valor = [](W1& e) -> V { return rtl::VarFromDateTime(e.NFSe->Competencia); },
                              .Descricao = "Data de Competência"});
  // "Servico": no complementary information, no items; the codes after the municipality.
  w.CamposServico.Remover({"InformacoesComplementares", "ItensServico"});
  for (const W1::TCampo& campo : kCamposServicoFinal) w.CamposServico.Acrescentar(campo);
  // "Valores": the PIS/COFINS elements (with a PIS situation or a rate), then the totals.
  w.CamposValores.Acrescentar({.Chave = "PisCofins", .Escrever = [](W1& e, dfe::TOrvoXmlNode& no) {
                                 const TValores& v = e.NFSe->Servico.Valores;
                                 if (v.CSTPis != TCSTPis::cstPisVazio || v.AliquotaPis > 0 || v.AliquotaCofins > 0)
                                   GravarCampos(e, no, kPisCofins, *e.NFSe);
                               }});
  for (const W1::TCampo& campo : kCamposTotaisTributos) w.CamposValores.Acrescentar(campo);
}

}  // namespace orvo::nfse
