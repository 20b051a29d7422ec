// monitor/nfse/ini_nfse.cpp — the NFS-e INI form read into the multi-provider NFS-e component.
#include "monitor/nfse/ini_nfse.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "dfe/qzd_conversao.h"
#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "monitor/nfse/formulario_ini_nfse.h"
#include "nfse/codes/nfse_conversao.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

using namespace orvo::nfse;

// The ISS rate a row takes when the form gives none.
constexpr double kAliquotaPadrao = 4;

// The municipalities whose provider city name the municipality's provider fixes.
std::string NomeFixoDoMunicipio(std::string_view codigo) {
  if (codigo == "4118402") return "PARANAVAI";
  if (codigo == "3547304") return "SANTANA DO PARNAIBA";
  if (codigo == "3504008") return "ASSIS";
  if (codigo == "3542404") return "REGENTE FEIJO";
  return {};
}

bool SoDigitos(std::string_view texto) {
  return !texto.empty() && std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

[[noreturn]] void ValorInvalido(std::string_view secao, std::string_view chave, std::string_view valor,
                                std::string_view motivo) {
  RecusarValorDoFormulario(secao, chave, valor, motivo);
}

std::string SemCaracteres(std::string texto, std::string_view remover) {
  texto.erase(std::remove_if(texto.begin(), texto.end(),
                             [remover](char c) { return remover.find(c) != std::string_view::npos; }),
              texto.end());
  return texto;
}

class Leitura {
 public:
  Leitura(const FormularioIniNFSe& formulario, TOrvoNFSeX& nfse) : formulario(formulario), componente(nfse) {
    const TGeralConfNFSe& geral = nfse.Configuracoes().Geral();
    ipm = geral.Provedor == TnfseProvedor::proIPM;
    el = geral.Provedor == TnfseProvedor::proEL;
    webfisco = geral.Provedor == TnfseProvedor::proWebFisco || geral.Provedor == TnfseProvedor::proFacundo ||
               geral.Provedor == TnfseProvedor::proFGMaiss;
    thema = geral.Provedor == TnfseProvedor::proThema;
    elotech = geral.Provedor == TnfseProvedor::proEloTech;
    ctaconsult = geral.Provedor == TnfseProvedor::proCTAConsult;
    smarapd_proprio = geral.Provedor == TnfseProvedor::proSmarAPD && geral.Versao() == TVersaoNFSe::ve100;
    // RLZ's own layout (1.00): its "servico" items carry the list item ("codigoservico").
    rlz = geral.Provedor == TnfseProvedor::proRLZ && geral.Versao() == TVersaoNFSe::ve100 && !geral.APIPropria();
    padrao_nacional = geral.Provedor == TnfseProvedor::proPadraoNacional;
    nacional = padrao_nacional || geral.APIPropria();
  }

  void Ler(TNFSe& n, bool Reforma);

 private:
  std::string S(std::string_view secao, std::string_view chave, std::string_view padrao = "") const {
    return formulario.Texto(secao, chave, padrao);
  }
  // A number that is absent or blank takes its default; one that is there must read: a default in
  // its place would send the city another value than the shop wrote.
  int32_t I(std::string_view secao, std::string_view chave, int32_t padrao) const {
    return formulario.Inteiro(secao, chave, padrao);
  }
  // A code of "ide" from its table (`codigos`); `padrao` when absent or blank. Another number is
  // no value the shop can have meant ("[ide] SimplesNacional="7": não é um código da tabela"),
  // never the table's last choice.
  int32_t Codigo(std::string_view chave, int32_t padrao, std::initializer_list<int32_t> codigos) const {
    return CodigoDaTabelaDoFormulario("ide", chave, I("ide", chave, padrao), S("ide", chave), codigos);
  }
  // A yes/no flag of "ide": 1 yes, 2 no (0 too, as callers write a no); `padrao` when absent.
  bool Sim(std::string_view chave, int32_t padrao) const { return Codigo(chave, padrao, {0, 1, 2}) == 1; }
  double D(std::string_view secao, std::string_view chave, double padrao = 0) const {
    return formulario.Decimal(secao, chave, padrao);
  }
  // The ISS rate where a row needs one: 4 when the form gives none.
  double Aliquota() const { return D("ser", "Aliquota", kAliquotaPadrao); }
  // The postal code and the telephone: cleaned for national providers, as written for others.
  std::string CEP(std::string_view secao) const {
    const std::string cep = S(secao, "CEP");
    return nacional ? SemCaracteres(cep, ".-") : cep;
  }
  std::string Fone(std::string_view secao) const {
    const std::string fone = S(secao, "Fone");
    return nacional ? SemCaracteres(fone, ".-() ") : fone;
  }
  // A layout that writes the area code apart (CTAConsult's "telefoneDdd" and "telefoneNumero"):
  // the form's telephone with its area code, 10 or 11 digits once its separators are taken out,
  // split into the two; an empty key gives neither where the layout takes a party without one (the
  // taker), and is refused where it requires one (the issuer). Anything else is no telephone the
  // layout can carry: an error naming the key, never a number cut to fit.
  void FoneComDDD(std::string_view secao, TContato& contato, bool obrigatorio) const {
    const std::string fone = orvo::rtl::Trim(S(secao, "Fone"));
    contato.DDD.clear();
    contato.Telefone.clear();
    if (fone.empty() && !obrigatorio) return;
    const std::string digitos = SemCaracteres(fone, ".-() ");
    if (!SoDigitos(digitos) || digitos.size() < 10 || digitos.size() > 11)
      ValorInvalido(secao, "Fone", fone, "não é um telefone com DDD (10 ou 11 dígitos)");
    contato.DDD = digitos.substr(0, 2);
    contato.Telefone = digitos.substr(2);
  }

  // The DPS's series: the form's, 1 to 5 digits not all zero as the national schema takes it, "1"
  // when the form gives none. Another series would be refused by the environment; it is refused
  // here naming the key, never sent as another series.
  std::string SerieDaDps() const {
    const std::string serie = orvo::rtl::Trim(S("ide", "Serie"));
    if (serie.empty()) return "1";
    if (!SoDigitos(serie) || serie.size() > 5 || serie.find_first_not_of('0') == std::string::npos)
      ValorInvalido("ide", "Serie", serie, "não é uma série de DPS (de 1 a 5 algarismos, não todos zero)");
    return serie;
  }

  void Identificacao(TNFSe& n) const;
  void Regime(TNFSe& n) const;
  void Emitente() const;
  void Prestador(TNFSe& n) const;
  void Tomador(TNFSe& n) const;
  void Servico(TNFSe& n) const;
  void TributosFederais(TNFSe& n) const;
  void ISS(TNFSe& n) const;
  void Reforma(TNFSe& n) const;

  const FormularioIniNFSe& formulario;
  TOrvoNFSeX& componente;
  bool ipm = false, el = false, webfisco = false, thema = false, elotech = false, ctaconsult = false,
       smarapd_proprio = false, rlz = false, padrao_nacional = false, nacional = false;
};

void Leitura::Identificacao(TNFSe& n) const {
  // SmarAPD's own layout sends a note that already has an NFS-e number as that note, without the
  // RPS its schema requires: there the form's number is the RPS's only.
  if (!smarapd_proprio) n.Numero = S("ide", "Numero");
  if (nacional) n.verAplic = "OrvoNFSeX-1.00";
  n.IdentificacaoRps.Numero = std::to_string(I("ide", "Numero", 0));
  n.IdentificacaoRps.Serie = ipm ? "1" : nacional ? SerieDaDps() : S("ide", "Serie");
  n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  // The RPS is issued now: its emission date-time is this moment, never the day's midnight, which
  // a layout with the time (the national DPS's dhEmi) would carry as a time nobody issued it at.
  const orvo::rtl::TDateTime agora = orvo::rtl::Now();
  n.DataEmissao = agora;
  n.DataEmissaoRps = agora;
  n.Competencia = agora;
  n.NaturezaOperacao = thema ? TnfseNaturezaOperacao::no51 : TnfseNaturezaOperacao::no1;
}

void Leitura::Regime(TNFSe& n) const {
  using R = TnfseRegimeEspecialTributacao;
  // 0 to 4, the form's table: another number is no regime the shop chose, never the default one.
  const int32_t regime = Codigo("RegimeTributario", 0, {0, 1, 2, 3, 4});
  const bool simples = Sim("SimplesNacional", 1);
  switch (regime) {
    case 1: n.RegimeEspecialTributacao = R::retMicroempresaMunicipal; break;
    case 2: n.RegimeEspecialTributacao = R::retEstimativa; break;
    case 3: n.RegimeEspecialTributacao = R::retNenhum; break;
    case 4: n.RegimeEspecialTributacao = nacional ? R::retNenhum : R::retMicroempresarioIndividual; break;
    default: n.RegimeEspecialTributacao = nacional ? R::retNenhum : R::retMicroempresarioEmpresaPP; break;  // 0
  }
  if (nacional) {
    if (simples) {
      n.RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisMunicipalpeloSN;
      n.OptanteSN = regime == 4 ? TOptanteSN::osnOptanteMEI : TOptanteSN::osnOptanteMEEPP;
    } else {
      n.OptanteSN = TOptanteSN::osnNaoOptante;
    }
  } else {
    n.OptanteSimplesNacional = simples ? TnfseSimNao::snSim : TnfseSimNao::snNao;
  }
  // A cultural incentive is declared only where the form says so.
  n.IncentivadorCultural = Sim("IncentivadorCultural", 2) ? TnfseSimNao::snSim : TnfseSimNao::snNao;
  // The environment the RPS says it is sent in: the form's, else the one of the settings the
  // command runs under, never production by default.
  const bool producao = componente.Configuracoes().WebServices().AmbienteCodigo() == 1;
  n.Producao = Sim("Producao", producao ? 1 : 2) ? TnfseSimNao::snSim : TnfseSimNao::snNao;
  // 1 a normal RPS, 2 a cancelled one: nothing else sends an RPS as cancelled.
  n.StatusRps = Codigo("Status", 1, {1, 2}) == 1 ? TStatusRPS::srNormal : TStatusRPS::srCancelado;
  // Santana de Parnaíba's provider takes no free text.
  if (S("pre", "CodMun") != "3547304") n.OutrasInformacoes = S("ide", "OutrasInformacoes");
  // The national DPS carries the shop's free text as its complementary information (the note's
  // own "xOutInf" is the environment's): there it reaches the note and its DANFSe. The form's
  // line-break marker is a break there, as in the description.
  if (nacional) {
    const std::string& marca = componente.Configuracoes().WebServices().QuebradeLinha;
    n.Servico.infoCompl.xInfComp =
        marca.empty() ? n.OutrasInformacoes : foundation::SubstituirTextoRapido(n.OutrasInformacoes, marca, "\r\n");
  }
}

void Leitura::Emitente() const {
  TEmitenteConfNFSe& emitente = componente.Configuracoes().Geral().Emitente;
  emitente.CNPJ = S("pre", "Cnpj");
  emitente.InscMun = S("pre", "IM");
  emitente.RazSocial = S("pre", "Razao");
  // The form's login, when it gives one, over the [NFSe] settings the command started with; an
  // empty key leaves the settings' login in place.
  if (const std::string usuario = S("ide", "UsuarioWeb"); !usuario.empty()) emitente.WSUser = usuario;
  if (const std::string senha = S("ide", "SenhaWeb"); !senha.empty()) emitente.WSSenha = senha;
}

void Leitura::Prestador(TNFSe& n) const {
  TDadosPrestador& p = n.Prestador;
  p.NomeFantasia = S("pre", "Fantasia");
  p.RazaoSocial = S("pre", "Razao");
  p.IdentificacaoPrestador.SetCnpj(S("pre", "Cnpj"));
  p.IdentificacaoPrestador.InscricaoMunicipal = S("pre", "IM");
  const std::string municipio = S("pre", "CodMun");
  p.Endereco.Endereco = S("pre", "Ender");
  p.Endereco.Numero = S("pre", "Numero");
  p.Endereco.Complemento = S("pre", "Compl");
  p.Endereco.Bairro = S("pre", "Bairro");
  p.Endereco.CodigoMunicipio = municipio;
  p.Endereco.UF = S("pre", "UF");
  p.Endereco.CEP = CEP("pre");
  // The form names no provider's country: the provider is in Brazil.
  p.Endereco.CodigoPais = 1058;
  p.Endereco.xPais = "BRASIL";
  const std::string nome_fixo = NomeFixoDoMunicipio(municipio);
  p.Endereco.xMunicipio = nome_fixo.empty() ? S("pre", "xMun") : nome_fixo;
  p.Contato.Telefone = Fone("pre");
  if (ctaconsult) FoneComDDD("pre", p.Contato, true);
  p.Contato.Email = S("pre", "Email");
  p.cUF = CodigoUFDoFormulario(p.Endereco.UF, municipio);
}

void Leitura::Tomador(TNFSe& n) const {
  TDadosTomador& t = n.Tomador;
  t.AtualizaTomador = TnfseSimNao::snNao;
  t.TomadorExterior = TnfseSimNao::snNao;
  t.RazaoSocial = S("tom", "Razao");
  const std::string documento = S("tom", "CnpjCpf");
  t.IdentificacaoTomador.CpfCnpj = documento;
  if (ipm) {
    if (documento.size() <= 11)
      t.IdentificacaoTomador.Tipo = TTipoPessoa::tpPF;
    else if (S("tom", "CodMun") == S("pre", "CodMun"))
      t.IdentificacaoTomador.Tipo = TTipoPessoa::tpPJdoMunicipio;
    else
      t.IdentificacaoTomador.Tipo = TTipoPessoa::tpPJforaMunicipio;
    t.Endereco.EnderecoInformado = TnfseSimNaoOpc::snoSim;
  }
  t.IdentificacaoTomador.InscricaoEstadual = S("tom", "IE");
  t.IdentificacaoTomador.InscricaoMunicipal = S("tom", "IM");
  t.Endereco.TipoLogradouro = "RUA";
  t.Endereco.Endereco = S("tom", "Ender");
  t.Endereco.Numero = S("tom", "Numero");
  t.Endereco.Complemento = S("tom", "Compl");
  t.Endereco.TipoBairro = "BAIRRO";
  t.Endereco.Bairro = S("tom", "Bairro");
  // The taker's city is named as the form writes it: the fixed names are the provider's.
  t.Endereco.xMunicipio = S("tom", "xMun");
  t.Endereco.CodigoMunicipio = S("tom", "CodMun");
  t.Endereco.UF = S("tom", "UF");
  t.Endereco.CEP = CEP("tom");
  t.Endereco.xPais = "BRASIL";
  t.Contato.DDD.clear();
  t.Contato.Telefone = Fone("tom");
  if (ctaconsult) FoneComDDD("tom", t.Contato, false);
  t.Contato.Email = S("tom", "Email");
}

void Leitura::Servico(TNFSe& n) const {
  TDadosServico& s = n.Servico;
  const std::string item_lista = orvo::rtl::Trim(S("ser", "ItemListaServico"));
  const std::string discriminacao = S("ser", "Discriminacao");
  const std::string municipio = S("ser", "CodMun");
  s.ItemListaServico = item_lista;
  s.CodigoTributacaoMunicipio = ipm ? std::string() : orvo::rtl::Trim(S("ser", "CodTribMun"));
  s.Discriminacao = orvo::rtl::Trim(discriminacao);
  // The service's CNAE, where the city's layout asks for one (empty when the form gives none).
  s.CodigoCnae = orvo::rtl::Trim(S("ser", "CodigoCnae"));
  s.CodigoMunicipio = municipio;
  s.CodigoPais = 1058;
  if (nacional) s.CodigoNBS = S("ser", "CodNBS");
  // The national tax code ("cTribNac", as the national DPS names it), for the layouts that carry
  // it beside the list item (HM2): optional, six digits when given.
  s.CodigoTributacaoNacional = orvo::rtl::Trim(S("ser", "cTribNac"));
  if (!s.CodigoTributacaoNacional.empty() &&
      (s.CodigoTributacaoNacional.size() != 6 || !SoDigitos(s.CodigoTributacaoNacional)))
    ValorInvalido("ser", "cTribNac", s.CodigoTributacaoNacional, "não é um código de tributação nacional (6 dígitos)");

  TItemServicoCollectionItem& item = *s.ItemServico.New();
  item.Descricao = discriminacao;
  item.Quantidade = 1;
  item.ValorUnitario = D("ser", "BaseCalculo");
  item.ValorTotal = item.ValorUnitario;
  item.BaseCalculo = item.ValorUnitario;
  item.ValorISS = D("ser", "ValorIss");
  item.Aliquota = item.ValorISS > 0 ? Aliquota() : 0;
  item.Tributavel = TnfseSimNao::snSim;
  // EL's layout codes each item (the list item and the municipal code): the form's service codes.
  if (el) {
    item.CodLCServ = item_lista;
    item.CodServ = s.CodigoTributacaoMunicipio;
  }
  // WebFisco's RPS and RLZ's note carry the list item of each service item.
  if (webfisco || rlz) item.ItemListaServico = item_lista;
  // SmarAPD's own layout codes each service item by its activity, the CNAE.
  if (smarapd_proprio) item.CodServ = s.CodigoCnae;
  // EloTech's layout writes the list item and the CNAE of each service item, not of the service.
  if (elotech) {
    item.ItemListaServico = item_lista;
    item.CodigoCnae = s.CodigoCnae;
  }
  if (ipm) {
    item.ItemListaServico = item_lista;
    item.CodMunPrestacao = municipio;
    item.ValorDeducoes = 0;
    item.ValorTributavel = item.BaseCalculo;
  }

  s.MunicipioIncidencia = I("ser", "CodMun", 0);
  s.Valores.ValorServicos = D("ser", "ValorServicos");
  s.Valores.ValorDeducoes = D("ser", "ValorDeducoes");
}

void Leitura::TributosFederais(TNFSe& n) const {
  TValores& v = n.Servico.Valores;
  TtribFed& fed = v.tribFed;
  // The situation code of PIS/COFINS: a code the table lacks is refused, never sent as no code.
  const auto cst = [this](std::string_view padrao) {
    const std::string codigo = S("ser", "CSTPISCOFINS", padrao);
    bool ok = false;
    const TCST lido = StrParaCST(ok, codigo);
    if (!ok && !orvo::rtl::Trim(codigo).empty())
      ValorInvalido("ser", "CSTPISCOFINS", codigo, "não é um código de situação tributária do PIS/COFINS");
    return lido;
  };
  if (n.OptanteSN != TOptanteSN::osnNaoOptante) {
    // Under the Simples Nacional the federal taxes are reduced to their situation code.
    fed.CST = cst("");
    return;
  }
  const double base = D("ser", "BaseCalculo");
  fed.vBCPisCofins = base;
  v.BaseCalculoPisCofins = base;
  v.AliquotaPis = D("ser", "AliquotaPis");
  v.ValorPis = D("ser", "ValorPis");
  fed.CST = cst("01");
  fed.pAliqPis = v.AliquotaPis;
  fed.vPis = v.ValorPis;
  v.AliquotaCofins = D("ser", "AliquotaCofins");
  v.ValorCofins = D("ser", "ValorCofins");
  fed.pAliqCofins = v.AliquotaCofins;
  fed.vCofins = v.ValorCofins;
  v.AliquotaInss = D("ser", "AliquotaInss");
  v.ValorInss = D("ser", "ValorInss");
  v.AliquotaIr = D("ser", "AliquotaIr");
  v.ValorIr = D("ser", "ValorIr");
  fed.vBCPIRRF = base;
  fed.vRetIRRF = v.ValorIr;
  v.AliquotaCsll = D("ser", "AliquotaCsll");
  v.ValorCsll = D("ser", "ValorCsll");
  fed.vBCCSLL = base;
  fed.vRetCSLL = fed.vPis + fed.vCofins + v.ValorCsll;
  if (fed.vRetCSLL == 0) fed.vBCPisCofins = 0;
  // The withholding kind in the two codes the national DPS layout accepts ("1" withheld, "2" not
  // withheld): withheld when PIS, COFINS and CSLL add up to more than 0.
  fed.tpRetPisCofins = fed.vRetCSLL > 0 ? TtpRetPisCofins::trpcRetido : TtpRetPisCofins::trpcNaoRetido;
}

void Leitura::ISS(TNFSe& n) const {
  TDadosServico& s = n.Servico;
  TValores& v = s.Valores;
  v.totTrib.indTotTrib = TindTotTrib::indSim;
  if (n.OptanteSN == TOptanteSN::osnOptanteMEEPP) v.totTrib.pTotTribSN = Aliquota();

  s.ExigibilidadeISS = TnfseExigibilidadeISS::exiExigivel;
  v.tribMun.tribISSQN = TtribISSQN::tiOperacaoTributavel;
  v.tribMun.tpImunidade = TtpImunidade::timNenhum;
  const double retido = D("ser", "ValorIssRetido");
  if (retido > 0) {
    v.IssRetido = TnfseSituacaoTributaria::stRetencao;
    v.ValorIssRetido = retido;
    s.ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador;
    v.tribMun.tpRetISSQN = TtpRetISSQN::trRetidoPeloTomador;
    v.tribMun.pAliq = Aliquota();
  } else {
    v.IssRetido = TnfseSituacaoTributaria::stNormal;
    v.ValorIssRetido = 0;
    s.ResponsavelRetencao = TnfseResponsavelRetencao::rtNenhum;
    v.tribMun.tpRetISSQN = TtpRetISSQN::trNaoRetido;
    v.tribMun.pAliq = 0;
  }

  // CTAConsult's layout names the state of the place of service (the first two digits of its IBGE
  // code) and the kind of collection: the issuer's own (1) or withheld by the taker (2).
  if (ctaconsult) {
    const std::string municipio = S("ser", "CodMun");
    const bool ibge = municipio.size() == 7 && std::all_of(municipio.begin(), municipio.end(),
                                                           [](char c) { return c >= '0' && c <= '9'; });
    s.UFPrestacao = ibge ? orvo::dfe::SiglaUFPorCodigo((municipio[0] - '0') * 10 + (municipio[1] - '0')) : "";
    n.TipoRecolhimento = retido > 0 ? "2" : "1";
  }

  v.OutrasRetencoes = D("ser", "OutrasRetencoes");
  v.DescontoIncondicionado = D("ser", "DescontoIncondicionado");
  v.DescontoCondicionado = D("ser", "DescontoCondicionado");
  v.BaseCalculo = D("ser", "BaseCalculo");
  // The national standard through its own API computes the ISS of an ME/EPP itself.
  const bool iss_calculado_pelo_fisco =
      padrao_nacional && componente.Configuracoes().Geral().APIPropria() && n.OptanteSN == TOptanteSN::osnOptanteMEEPP;
  if (!iss_calculado_pelo_fisco) v.ValorIss = D("ser", "ValorIss");
  v.Aliquota = v.ValorIss > 0 ? Aliquota() : 0;

  v.ValorLiquidoNfse = v.ValorServicos - v.ValorPis - v.ValorCofins - v.ValorInss - v.ValorIr - v.ValorCsll -
                       v.OutrasRetencoes - v.ValorIssRetido - v.DescontoIncondicionado - v.DescontoCondicionado;
}

void Leitura::Reforma(TNFSe& n) const {
  TIBSCBSDPS& ibscbs = n.IBSCBS;
  ibscbs.finNFSe = TfinNFSe::fnfsRegular;
  ibscbs.indFinal = TindFinal::ifSim;
  ibscbs.cIndOp.clear();
  ibscbs.tpOper = TtpOperGovNFSe::togNenhum;
  ibscbs.tpEnteGov = orvo::dfe::TtpEnteGov::tcgNenhum;
  ibscbs.indDest = TindDest::idTomadorAdquirenteDestinatarioIguais;

  // The recipient is the taker as the form writes it (no clean-up).
  TDadosdaPessoa& dest = ibscbs.dest;
  dest.CNPJCPF = S("tom", "CnpjCpf");
  dest.NIF.clear();
  dest.cNaoNIF = TNaoNIF::tnnNaoInformado;
  dest.xNome = S("tom", "Razao");
  dest.fone = S("tom", "Fone");
  dest.email = S("tom", "Email");
  // The place of incidence is the taker's municipality, which the reform's groups require: missing
  // or blank it is refused as no number, never a municipality 0.
  const std::string codigo_tomador = orvo::rtl::Trim(S("tom", "CodMun"));
  if (codigo_tomador.empty()) orvo::foundation::ErroInteiroDoIni("tom", "CodMun", codigo_tomador);
  const int32_t municipio_tomador = I("tom", "CodMun", 0);
  dest.ender.endNac.cMun = municipio_tomador;
  dest.ender.endNac.CEP = S("tom", "CEP");
  dest.ender.xLgr = S("tom", "Ender");
  dest.ender.nro = S("tom", "Numero");
  dest.ender.xCpl = S("tom", "Compl");
  dest.ender.xBairro = S("tom", "Bairro");

  ibscbs.valores.trib.gIBSCBS.CST = orvo::dfe::TCSTIBSCBS::cst000;
  ibscbs.valores.trib.gIBSCBS.cClassTrib = "000001";

  TIBSCBSNfse& apurado = n.infNFSe.IBSCBS;
  apurado.valores.vBC = n.Servico.Valores.ValorLiquidoNfse;
  apurado.cLocalidadeIncid = municipio_tomador;
  apurado.valores.uf.pIBSUF = 0.1;
  apurado.valores.mun.pIBSMun = 0.1;
  apurado.valores.fed.pCBS = 0.9;
}

void Leitura::Ler(TNFSe& n, bool reforma) {
  Identificacao(n);
  Regime(n);
  Emitente();
  Prestador(n);
  Tomador(n);
  Servico(n);
  TributosFederais(n);
  ISS(n);
  if (reforma) Reforma(n);
}

}  // namespace

void LerIniNFSeX(orvo::nfse::TOrvoNFSeX& nfse, const std::string& Texto, const std::string& NumeroLote,
                 bool Reforma) {
  // The form lives in memory only; nothing is written to disk.
  const FormularioIniNFSe formulario(Texto);
  TNotasFiscais& notas = nfse.NotasFiscais();
  notas.Clear();
  formulario.RecusarLinhaSemChave();
  // A form holding no RPS is refused with that cause, not sent as a note of every default.
  formulario.RecusarFormularioSemRps();
  notas.NumeroLote = NumeroLote;
  try {
    Leitura(formulario, nfse).Ler(notas.New()->NFSe(), Reforma);
  } catch (...) {
    // A refused form leaves no half-read note behind for a later send.
    notas.Clear();
    throw;
  }
}

}  // namespace orvo::monitor
