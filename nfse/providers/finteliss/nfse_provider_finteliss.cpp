// nfse/providers/finteliss/nfse_provider_finteliss.cpp — fintelISS's settings per version, writers,
// the 2.02 INI items, clients and reply clean-up.
#include "nfse/providers/finteliss/nfse_provider_finteliss.h"

#include <regex>

#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/ipm/nfse_w_ipm.h"
#include "platform/rtl/integer_text.h"

namespace orvo::nfse {
namespace {

// The namespace of the layout's messages in 2.00 and 2.04.
constexpr const char* kNameSpaceMensagensfintelISS = "http://www.abrasf.org.br/nfse.xsd";

std::string SemAtributosNulos(std::string_view AXml) { return SemAtributosNulosfintelISS(std::string(AXml)); }

// The Body's content, the escaped answer decoded, its declaration out, the nil attributes out.
constexpr TPassoLimpeza kLimpezafintelISS[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {.Tipo = TTipoPassoLimpeza::DaCidade, .Funcao = &SemAtributosNulos},
};

struct OperacaofintelISS {
  TMetodo Metodo;
  std::string_view Operacao;
  std::string_view Resultado;        // 2.00/2.02: the result element
  std::string_view Resposta;         // 2.00/2.02: the answer element
  std::string_view Resposta204;      // 2.04: the answer element under "outputXML"
};

constexpr OperacaofintelISS kOperacoesfintelISS[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteRps", "RecepcionarLoteRpsResult", "EnviarLoteRpsResposta",
     "RecepcionarLoteRpsResposta"},
    {TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoResult",
     "EnviarLoteRpsSincronoResposta", "EnviarLoteRpsSincronoResposta"},
    {TMetodo::tmGerar, "GerarNfse", "GerarNfseResult", "GerarNfseResposta", "GerarNfseResposta"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResult", "ConsultarLoteRpsResposta",
     "ConsultarLoteRpsResposta"},
    {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResult", "ConsultarNfseFaixaResposta",
     "ConsultarNfseFaixaResposta"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta",
     "ConsultarNfseRpsResposta"},
    {TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResult",
     "ConsultarNfseServicoPrestadoResposta", "ConsultarNfseServicoPrestadoResposta"},
    {TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResult",
     "ConsultarNfseServicoTomadoResposta", "ConsultarNfseServicoTomadoResposta"},
    {TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResult", "CancelarNfseResposta", "CancelarNfseResposta"},
    {TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResult", "SubstituirNfseResposta",
     "SubstituirNfseResposta"},
};

// The rows of one shape and the texts they point to, made once for the life of the program.
struct TabelafintelISS {
  std::deque<std::string> textos;
  std::vector<TOperacaoCliente> linhas;
  TTabelaCliente tabela;

  std::string_view Guardar(std::string t) { return textos.emplace_back(std::move(t)); }
};

const TabelafintelISS& TabelaWebfintelISS() {
  static const TabelafintelISS t = [] {
    TabelafintelISS r;
    for (const OperacaofintelISS& o : kOperacoesfintelISS) {
      const std::string op(o.Operacao);
      r.linhas.push_back(TOperacaoCliente{o.Metodo, r.Guardar("web:" + op), TLocalNameSpace::Envelope,
                                          r.Guardar("/WebService/" + op), "web:cabecalho", "web:xml",
                                          TEmpacotamento::Escapado, {o.Resultado, o.Resposta}});
    }
    r.tabela = TTabelaCliente{r.linhas, kBasefintelISS, kLimpezafintelISS};
    return r;
  }();
  return t;
}

const TabelafintelISS& TabelaAbrasffintelISS() {
  static const TabelafintelISS t = [] {
    TabelafintelISS r;
    for (const OperacaofintelISS& o : kOperacoesfintelISS) {
      const std::string op(o.Operacao);
      r.linhas.push_back(TOperacaoCliente{o.Metodo, r.Guardar("nfse:" + op), TLocalNameSpace::Envelope,
                                          r.Guardar("/" + op), "nfseCabecMsg", "nfseDadosMsg",
                                          TEmpacotamento::Escapado, {"outputXML", o.Resposta204}});
    }
    r.tabela = TTabelaCliente{r.linhas, kBaseServicoAbrasf2, kLimpezafintelISS};
    return r;
  }();
  return t;
}

}  // namespace

// ---- Writers -----------------------------------------------------------------------------------

// fintelISS's 2.02 declaration is the ABRASF 2.02 one its published schema describes (both published
// revisions): one "Servico" group, the RPS's emission and the competence as dates, the taker as
// "Tomador", the Id on the RPS alone.
void AjustarEscritafintelISS202(TNFSeW_ABRASFv2& w) {
  w.NrOcorrAliquota = w.NrOcorrCodigoPaisServico = 1;
  w.FormatoEmissao = w.FormatoCompetencia = TOrvoTipoCampo::tcDat;
  w.GerarIDDeclaracao = false;
  w.GerarIDRps = true;
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = w.NrOcorrValorCsll =
      w.NrOcorrValorIss = 1;
  w.NrOcorrOutrasInformacoes = -1;  // the published declaration has none
  w.FormaIdRps = {"rps", TParteDoId::Numero};  // "rps" + the number + the series, as given
}

// ---- Reader --------------------------------------------------------------------------------------

namespace {
void LerDeducoesDosItensfintelISS202(TNFSeR_ABRASFv2& ALeitor, const rtl::TMemIniFile& AINIRec) {
  TItemServicoCollection& itens = ALeitor.NFSe->Servico.ItemServico;
  for (int i = 0; i < itens.Count(); ++i) {
    TItemServicoCollectionItem& item = *itens.Items(i);
    ini::LerSecaoDoIniSeHouver(AINIRec, ini::NomeSecao("Itens", i + 1, 3),
                               {ini::Numero("ValorDeducoes", item.ValorDeducoes, ini::Lado::Leitura),
                                ini::Numero("ValorISS", item.ValorISS, ini::Lado::Leitura)});
  }
}

template <auto... AMembros>
constexpr auto kValoresfintelISS = &CampoDaNota<&TNFSe::Servico, &TDadosServico::Valores, AMembros...>;

// The note's totals of a declaration whose services are listed: its "ValoresServico".
const TNFSeR_ABRASFv2::TCampos& ValoresServicofintelISS202() {
  static const TNFSeR_ABRASFv2::TCampos campos(
      "ValoresServico",
      {
          {.Chave = "ValorServicos", .Tag = "ValorServicos", .Numero = kValoresfintelISS<&TValores::ValorServicos>},
          {.Chave = "ValorPis", .Tag = "ValorPis", .Numero = kValoresfintelISS<&TValores::ValorPis>},
          {.Chave = "ValorCofins", .Tag = "ValorCofins", .Numero = kValoresfintelISS<&TValores::ValorCofins>},
          {.Chave = "ValorInss", .Tag = "ValorInss", .Numero = kValoresfintelISS<&TValores::ValorInss>},
          {.Chave = "ValorIr", .Tag = "ValorIr", .Numero = kValoresfintelISS<&TValores::ValorIr>},
          {.Chave = "ValorCsll", .Tag = "ValorCsll", .Numero = kValoresfintelISS<&TValores::ValorCsll>},
          {.Chave = "ValorIss", .Tag = "ValorIss", .Numero = kValoresfintelISS<&TValores::ValorIss>},
          {.Chave = "ValorLiquidoNfse", .Tag = "ValorLiquidoNfse",
           .Numero = kValoresfintelISS<&TValores::ValorLiquidoNfse>},
      });
  return campos;
}
}  // namespace

void AjustarLeiturafintelISS202(TNFSeR_ABRASFv2& ALeitor) {
  ALeitor.SecoesIni.InserirApos("Itens", {"ListaServicos", &LerDeducoesDosItensfintelISS202});
  // The totals after the list, so the derived values (withheld ISS, net value) come from them.
  ALeitor.CamposDeclaracao.InserirApos(
      "ListaServicos", {.Chave = "ValoresServico", .Ler = [](TNFSeR_ABRASFv2& l, TNFSeR_ABRASFv2::TCampo::TNode g) {
                          ValoresServicofintelISS202().LerGrupo(l, g);
                          l.CalcularValoresDerivados(false);
                        }});
}

// ---- Clients -------------------------------------------------------------------------------------

std::string SemAtributosNulosfintelISS(const std::string& AXml) {
  static const std::regex kNulo(R"(\s+xsi:nil\s*=\s*(?:"true"|'true'))");
  return std::regex_replace(AXml, kNulo, "");
}

const TTabelaCliente& TabelafintelISS200(TOrvoNFSeX&) { return TabelaWebfintelISS().tabela; }
std::string DeclaracaofintelISS200(TOrvoNFSeX&, TMetodo) {
  return std::string(" xmlns:web=\"") + kBasefintelISS + "/WebService\"";
}
const TTabelaCliente& TabelafintelISS204(TOrvoNFSeX&) { return TabelaAbrasffintelISS().tabela; }
std::string DeclaracaofintelISS204(TOrvoNFSeX&, TMetodo) {
  return std::string(" xmlns:nfse=\"") + kBaseServicoAbrasf2 + "\"";
}


// ---- Providers -----------------------------------------------------------------------------------

void TOrvoNFSeProviderfintelISS200::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.02";
  ws.AtribVerLote = "versao";
  UsarNameSpaceUnico(kNameSpaceMensagensfintelISS);
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
  UsarSchemaUnico("nfseV202.xsd");
}

std::string TOrvoNFSeProviderfintelISS200::GetSchemaPath() {
  return foundation::PastaComBarra(TOrvoNFSeProviderABRASFv2::GetSchemaPath()) + ConfigGeral().CodIBGE + "/";
}

namespace {

void AjustarEscritafintelISS200(TNFSeW_ABRASFv2& w) {
  w.NrOcorrAliquota = w.NrOcorrCodigoPaisServico = 1;
  w.NrOcorrDataPagamento = 0;
  w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = 1;
  w.CamposDeclaracao.Acrescentar({.Chave = "IBSCBS", .Escrever = [](TNFSeW_ABRASFv2& e, dfe::TOrvoXmlNode& no) {
                                  if (GerarGrupoIBSCBSIpm(e.NFSe->IBSCBS)) no.AppendChild(e.GravarIBSCBS(e.NFSe->IBSCBS));
                                }});
}

}  // namespace

const TOrvoNFSeProviderfintelISS200::TLinha kLinhafintelISS200{
    .AjustarEscrita = &AjustarEscritafintelISS200,
    .CriarCliente = &CriarClienteDaClasse<TOrvoNFSeXWebservicefintelISS200, TOrvoNFSeProviderABRASFv2>,
};
// 2.02's writer, reader and client are its provider's.
const TOrvoNFSeProviderfintelISS200::TLinha kLinhafintelISS202{};

void TOrvoNFSeProviderfintelISS202::ConfigurarProvedor() {
  TOrvoNFSeProviderfintelISS200::ConfigurarProvedor();
  ConfigAssinar().Rps = false;
  TConfigMsgDados& m = ConfigMsgDados();
  // A municipality whose table names no XML namespace keeps the layout's (a message without a
  // namespace could not even be written).
  const std::string& daTabela = ConfigWebServices().Producao.XMLNameSpace;
  m.XmlRps.xmlns = daTabela.empty() ? std::string(kNameSpaceMensagensfintelISS) : daTabela;
  UsarNameSpaceUnico(m.XmlRps.xmlns);
  m.DadosCabecalho = MontarCabecalho(m.XmlRps.xmlns);
  UsarSchemaUnico("nfseV202.xsd");
  // The Id goes on the inner "Rps" only: the RPS's signature is made over that element.
  m.XmlRps.InfElemento = "Rps";
}

namespace {

void AjustarEscritafintelISS204(TNFSeW_ABRASFv2& w) {
  w.FormatoEmissao = w.FormatoCompetencia = TOrvoTipoCampo::tcDat;
  w.TagTomador = "TomadorServico";
  w.GerarIDDeclaracao = true;
  w.GerarIDRps = false;
}

void ConfigurarfintelISS204(TOrvoNFSeProviderABRASFv2& p) {
  TConfigAssinar& a = p.ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.04";
  ws.AtribVerLote = "versao";
  p.UsarNameSpaceUnico(kNameSpaceMensagensfintelISS);
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
  p.UsarSchemaUnico("nfseV204.xsd");
  TConfigGeral& g = p.ConfigGeral();
  g.DetalharServico = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  p.ConfigMsgDados().GerarPrestadorLoteRps = true;
  // The 2.04 schema requires the range's last number: a range of one number carries it too.
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
}

// The client of every version over the ABRASF 2.0x table.
std::unique_ptr<TOrvoNFSeXWebservice> CriarClientefintelISS204(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDaClasse<TOrvoNFSeXWebservicefintelISS204>(p, AMetodo);
}

}  // namespace

const TOrvoNFSeProviderfintelISS204::TLinha kLinhafintelISS204{
    .Configurar = &ConfigurarfintelISS204,
    .AjustarEscrita = &AjustarEscritafintelISS204,
    .CriarCliente = &CriarClientefintelISS204,
};

}  // namespace orvo::nfse
