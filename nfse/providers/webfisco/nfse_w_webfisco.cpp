// nfse/providers/webfisco/nfse_w_webfisco.cpp — the WebFisco "EnvNfe" documents of versions 1.00
// and 1.01, as lists of field rows.
#include "nfse/providers/webfisco/nfse_w_webfisco.h"

#include <cstdio>

#include "foundation/documents/mascaras.h"
#include "foundation/util_strings.h"
#include "nfse/codes/nfse_conversao.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

constexpr const char* kAtributoWebFisco = "xsi:type=xsd:string";

// The number with at least ADigitos digits, zeros on the left ("00000000", "000", "00" masks).
std::string ComZerosWebFisco(int AValor, int ADigitos) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*d", ADigitos, AValor);
  return buf;
}

// The date as "dd/mm/yyyy" (the zero date too, as the layout formats it).
std::string DataTextoWebFisco(rtl::TDateTime AData) { return rtl::FormatDateTime("dd/mm/yyyy", AData); }

std::string MaiusculoAparado(std::string_view ATexto) { return rtl::Utf8UpperCase(rtl::Trim(std::string(ATexto))); }

template <class E>
std::string OrdinalWebFisco(E AValor) {
  return std::to_string(static_cast<int>(AValor));
}

}  // namespace

TCampoEnvNfe CampoTexto(std::string ATag, std::string AValor, int16_t AMax, int16_t AMin) {
  return {std::move(ATag), tcStr, AMin, AMax, rtl::Variant(std::move(AValor))};
}
TCampoEnvNfe CampoDecimal(std::string ATag, double AValor, int16_t AMax) {
  return {std::move(ATag), tcDe2, 1, AMax, rtl::Variant(AValor)};
}
TCampoEnvNfe CampoData(std::string ATag, rtl::TDateTime AValor, int16_t AMax) {
  return {std::move(ATag), tcDatVcto, 1, AMax, rtl::VarFromDateTime(AValor)};
}
TCampoEnvNfe CampoInteiro(std::string ATag, int AValor, int16_t AMax) {
  return {std::move(ATag), tcInt, 1, AMax, rtl::Variant(static_cast<double>(AValor))};
}
TCampoEnvNfe CampoDecimalOuVazio(std::string ATag, double AValor, int16_t AMax) {
  return AValor > 0 ? CampoDecimal(std::move(ATag), AValor, AMax) : CampoTexto(std::move(ATag), "", AMax);
}

bool TNFSeW_WebFisco::GerarXml() {
  AjustarOpcoes();
  ListaDeAlertas.Clear();
  const TDerivadosWebFisco derivados = CalcularDerivados();
  Document().Clear();
  TNode raiz = NovoElemento("EnvNfe");
  dfe::TOrvoXmlNode* env = raiz.get();
  Document().SetRoot(std::move(raiz));
  for (const TCampoEnvNfe& c : CamposDoDocumento(derivados)) {
    // An empty field comes back as an empty element without the type attribute.
    TNode no = GerarCampo(c.Tipo, "#1", c.Tag, c.Min, c.Max, 1, c.Valor, "", true, kAtributoWebFisco);
    if (no) env->AppendChild(std::move(no));
  }
  return true;
}

TDerivadosWebFisco TNFSeW_WebFisco::CalcularDerivados() const {
  const TNFSe& n = *NFSe;
  TDerivadosWebFisco d;
  d.Optante = n.OptanteSimplesNacional == TnfseSimNao::snSim;
  const std::string pais = MaiusculoAparado(n.Tomador.Endereco.xPais);
  if (pais.empty())
    d.Local = "NAOINFORMADO";
  else if (pais == "BR" || pais == "BRASIL" || pais == "BRAZIL")
    d.Local = "BR";
  else
    d.Local = "EXTERIOR";
  if (d.Local == "EXTERIOR") d.NifInf = rtl::Trim(n.Tomador.IdentificacaoTomador.Nif).empty() ? "0" : "1";
  return d;
}

void TNFSeW_WebFisco::CamposDeAcesso(std::vector<TCampoEnvNfe>& C) const {
  const bool producao = Ambiente == dfe::TOrvoTipoAmbiente::taProducao;
  if (producao) {
    C.push_back(CampoTexto("usuario", Usuario, 6));
    C.push_back(CampoTexto("pass", Senha, 6));
  }
  C.push_back(CampoTexto("prf", producao ? foundation::MascararCNPJ(CNPJPrefeitura) : kPrfHomologacao, 18));
  C.push_back(
      CampoTexto("usr", foundation::MascararCNPJouCPF(NFSe->Prestador.IdentificacaoPrestador.CpfCnpj), 18));
}

std::string TNFSeW_WebFisco::CnpjCpfNif(const TDerivadosWebFisco& D) const {
  const TIdentificacao& id = NFSe->Tomador.IdentificacaoTomador;
  if (D.Local == "BR") return foundation::MascararCNPJouCPF(id.CpfCnpj);
  if (D.NifInf == "1") return rtl::Trim(id.Nif);
  return "";
}

std::string TNFSeW_WebFisco::NifMotivo(const TDerivadosWebFisco& D) const {
  return D.NifInf == "0" ? NaoNIFParaStr(NFSe->Tomador.IdentificacaoTomador.cNaoNIF) : "";
}

std::string TNFSeW_WebFisco::PaisTomador(const TDerivadosWebFisco& D) const {
  if (D.Local != "EXTERIOR") return "";
  const std::string pais = MaiusculoAparado(NFSe->Tomador.Endereco.xPais);
  return rtl::Utf8Length(pais) == 2 ? pais : "";
}

std::string TNFSeW_WebFisco::EprTomador(const TDerivadosWebFisco& D) const {
  return D.Local == "EXTERIOR" ? NFSe->Tomador.Endereco.UF : "";
}

std::string TNFSeW_WebFisco::PaisLocal() const {
  const std::string pais = MaiusculoAparado(NFSe->Servico.xPais);
  return rtl::Utf8Length(pais) == 2 ? pais : "BR";
}

std::string TNFSeW_WebFisco::SitTribPisCofins() const {
  const std::string codigo = rtl::Trim(CSTPisParaStr(NFSe->Servico.Valores.CSTPis));
  return codigo.empty() ? "00" : codigo;
}

std::string TNFSeW_WebFisco::DataInicioSimples(const TDerivadosWebFisco& D) const {
  // A single blank for a non-optant: the field's trimming makes it an empty element.
  return D.Optante ? DataTextoWebFisco(NFSe->Prestador.DataInicioAtividade) : " ";
}

std::string TNFSeW_WebFisco::DescricaoPrimeiroItem() const {
  const TItemServicoCollection& itens = NFSe->Servico.ItemServico;
  return itens.Count() > 0 ? itens.Items(0)->Descricao : "";
}

void TNFSeW_WebFisco::CamposDoEnderecoDaObra(std::vector<TCampoEnvNfe>& C) const {
  const TEndereco& e = NFSe->ConstrucaoCivil.Endereco;
  C.push_back(CampoTexto("infobrascep", foundation::FiltrarDigitos(e.CEP), 8));
  C.push_back(CampoTexto("infobrasmunicipio", e.CodigoMunicipio, 4));
  C.push_back(CampoTexto("infobrasufproviciaregiao", e.UF, 60));
  C.push_back(CampoTexto("infobraslogradouro", e.Endereco, 60));
  C.push_back(CampoTexto("infobrasnumero", e.Numero, 6));
  C.push_back(CampoTexto("infobrascomplemento", e.Complemento, 20));
  C.push_back(CampoTexto("infobrasbairro", e.Bairro, 40));
}

void TNFSeW_WebFisco::CamposDoEvento(std::vector<TCampoEnvNfe>& C) const {
  const TEvento& evento = NFSe->Servico.Evento;
  C.push_back(CampoTexto("infoatividadeeventodatainicial", evento.dtIni > 0 ? DataTextoWebFisco(evento.dtIni) : "", 10));
  C.push_back(CampoTexto("infoatividadeeventodatafinal", evento.dtFim > 0 ? DataTextoWebFisco(evento.dtFim) : "", 10));
  C.push_back(CampoTexto("infoatividadeeventodescricao", evento.xNome, 255));
  C.push_back(CampoTexto("infoatividadeeventoidentificacao", evento.idAtvEvt, 30));
  C.push_back(CampoTexto("infoatividadeeventocep", foundation::FiltrarDigitos(evento.Endereco.CEP), 8));
  C.push_back(CampoTexto("infoatividadeeventomunicipio", evento.Endereco.CodigoMunicipio, 4));
  C.push_back(CampoTexto("infoatividadeeventoufregiaoestado", evento.Endereco.UF, 60));
  C.push_back(CampoTexto("infoatividadeeventologradouro", evento.Endereco.Endereco, 60));
  C.push_back(CampoTexto("infoatividadeeventonumero", evento.Endereco.Numero, 6));
  C.push_back(CampoTexto("infoatividadeeventocomplemento", evento.Endereco.Complemento, 20));
  C.push_back(CampoTexto("infoatividadeeventobairro", evento.Endereco.Bairro, 40));
}

void TNFSeW_WebFisco::CamposDoSimples(std::vector<TCampoEnvNfe>& C, const TDerivadosWebFisco& D) const {
  C.push_back(CampoTexto("ssusr", D.Optante ? "SIM" : "NAO", 3));
  C.push_back(CampoTexto("ssanexo", D.Optante ? NFSe->Prestador.Anexo : "", 15));
  C.push_back(CampoTexto("ssdtini", DataInicioSimples(D), 10));
}

double TNFSeW_WebFisco::ValorLiquido() const {
  const TValores& v = NFSe->Servico.Valores;
  return v.ValorServicos - v.DescontoIncondicionado - v.DescontoCondicionado - v.OutrosDescontos - v.ValorIssRetido;
}

std::vector<TCampoEnvNfe> TNFSeW_WebFisco::CamposDoDocumento(const TDerivadosWebFisco& D) const {
  return VersaoNFSe == TVersaoNFSe::ve101 ? CamposDoDocumento101(D) : CamposDoDocumento100(D);
}

std::vector<TCampoEnvNfe> TNFSeW_WebFisco::CamposDoDocumento100(const TDerivadosWebFisco& D) const {
  const TNFSe& n = *NFSe;
  const TDadosTomador& t = n.Tomador;
  const TDadosServico& s = n.Servico;
  const TValores& v = s.Valores;
  const TDadosConstrucaoCivil& obra = n.ConstrucaoCivil;
  const TEvento& evento = s.Evento;
  const TComExterior& comExt = s.comExt;
  const bool br = D.Local == "BR";
  std::vector<TCampoEnvNfe> C;
  C.reserve(203);

  CamposDeAcesso(C);
  C.push_back(CampoTexto("ctr", n.IdentificacaoRps.Numero, 8));
  C.push_back(CampoTexto("cnpjcpfnif", CnpjCpfNif(D), 18, 9));
  C.push_back(CampoTexto("cnpjcpfnifnome", t.RazaoSocial, 60));
  C.push_back(CampoTexto("ie", t.IdentificacaoTomador.InscricaoEstadual, 20));
  C.push_back(CampoTexto("im", t.IdentificacaoTomador.InscricaoMunicipal, 15));
  C.push_back(CampoTexto("lgr", t.Endereco.Endereco, 60));
  C.push_back(CampoTexto("num", t.Endereco.Numero, 6));
  C.push_back(CampoTexto("cpl", t.Endereco.Complemento, 20));
  C.push_back(CampoTexto("bai", t.Endereco.Bairro, 40));
  C.push_back(CampoTexto("cid", br ? t.Endereco.xMunicipio : "", 4));
  C.push_back(CampoTexto("est", br ? t.Endereco.UF : "", 2));
  C.push_back(CampoTexto("cep", foundation::FiltrarDigitos(t.Endereco.CEP), 8));
  C.push_back(CampoTexto("fon", t.Contato.Telefone, 12));
  C.push_back(CampoTexto("mail", t.Contato.Email, 50));
  C.push_back(CampoData("dataemissao", n.DataEmissao, 10));
  C.push_back(CampoTexto("localestab", D.Local, 12, 2));
  C.push_back(CampoTexto("nifinf", D.NifInf, 1));
  C.push_back(CampoTexto("nifmotivo", NifMotivo(D), 1));
  C.push_back(CampoTexto("pais", PaisTomador(D), 2));
  C.push_back(CampoTexto("epr", EprTomador(D), 60));

  // Instalment slots 1 to 6.
  const TParcelasCollection& parcelas = n.CondicaoPagamento.Parcelas;
  for (int k = 1; k <= 6; ++k) {
    const std::string f = "f" + std::to_string(k);
    const TParcelasCollectionItem* p = parcelas.Count() >= k ? parcelas.Items(k - 1) : nullptr;
    C.push_back(CampoTexto(f + "n", p ? p->Parcela : "", 15));
    C.push_back(p && p->DataVencimento > 0 ? CampoData(f + "d", p->DataVencimento, 10) : CampoTexto(f + "d", "", 10));
    C.push_back(CampoDecimalOuVazio(f + "v", p ? p->Valor : 0, 12));
  }

  // Service-item slots 1 to 3: codes, then rates, then unit prices.
  const TItemServicoCollection& itens = s.ItemServico;
  const auto item = [&](int k) { return itens.Count() >= k ? itens.Items(k - 1) : nullptr; };
  for (int k = 1; k <= 3; ++k)
    C.push_back(CampoTexto("item" + std::to_string(k), item(k) ? item(k)->ItemListaServico : "", 5));
  for (int k = 1; k <= 3; ++k)
    C.push_back(CampoDecimal("aliq" + std::to_string(k), item(k) ? item(k)->Aliquota : 0, 5));
  for (int k = 1; k <= 3; ++k)
    C.push_back(CampoDecimal("val" + std::to_string(k), item(k) ? item(k)->ValorUnitario : 0, 12));

  C.push_back(CampoTexto("codnbs", s.CodigoNBS, 9));
  C.push_back(CampoTexto("clatribscbs", s.cClassTrib, 6));
  const std::string sitPisCofins = SitTribPisCofins();
  C.push_back(CampoTexto("sittribpiscofins", sitPisCofins, 2, 2));
  C.push_back(CampoTexto("tipretpiscofins", tpRetPisCofinsParaStr(v.tpRetPisCofins), 1));
  const bool mesmoMunicipio = n.Prestador.Endereco.CodigoMunicipio == std::to_string(s.MunicipioIncidencia);
  C.push_back(CampoTexto("loc", mesmoMunicipio ? "0000" : s.CodigoMunicipio, 4));
  C.push_back(CampoTexto("impret", v.IssRetido == TnfseSituacaoTributaria::stRetencao ? "SIM" : "NAO", 3));
  C.push_back(CampoTexto("txt", DescricaoPrimeiroItem(), 720));
  for (const char* tag : {"impfederal", "impestadual", "impmunicipal"})
    C.push_back(D.Optante ? CampoTexto(tag, "", 4) : CampoDecimal(tag, 0, 4));
  C.push_back(CampoDecimal("val", v.ValorServicos, 12));
  C.push_back(CampoDecimal("valtrib", v.ValorServicos, 12));
  C.push_back(CampoDecimal("iss", v.ValorIss, 12));
  C.push_back(CampoDecimal("issret", v.ValorIssRetido, 12));
  C.push_back(CampoDecimal("issrec", v.ValorIss - v.ValorIssRetido, 12));
  C.push_back(CampoDecimal("liqpag", ValorLiquido(), 12));
  C.push_back(CampoDecimal("desci", v.DescontoIncondicionado, 12));
  C.push_back(CampoDecimal("desco", v.DescontoCondicionado, 12));
  C.push_back(CampoDecimalOuVazio("binss", v.tribFed.vBCPCP, 12));
  C.push_back(CampoDecimalOuVazio("birrf", v.tribFed.vBCPIRRF, 12));
  C.push_back(CampoDecimalOuVazio("bcsll", v.tribFed.vBCCSLL, 12));
  C.push_back(CampoDecimalOuVazio("airrf", v.AliquotaIr, 6));
  C.push_back(CampoDecimalOuVazio("irrf", v.ValorIr, 12));
  C.push_back(CampoDecimalOuVazio("acsll", v.AliquotaCsll, 6));
  C.push_back(CampoDecimalOuVazio("csll", v.ValorCsll, 12));
  C.push_back(CampoDecimalOuVazio("ainss", v.AliquotaInss, 6));
  C.push_back(CampoDecimalOuVazio("inss", v.ValorInss, 12));
  if (sitPisCofins != "00") {
    C.push_back(CampoDecimal("bpis", 0, 12));
    C.push_back(CampoDecimal("apis", v.AliquotaPis, 6));
    C.push_back(CampoDecimal("pis", v.ValorPis, 12));
    C.push_back(CampoDecimal("bcofins", 0, 12));
    C.push_back(CampoDecimal("acofins", v.AliquotaCofins, 6));
    C.push_back(CampoDecimal("cofins", v.ValorCofins, 12));
  } else {
    C.push_back(CampoTexto("bpis", "", 12));
    C.push_back(CampoTexto("apis", "", 6));
    C.push_back(CampoTexto("pis", "", 12));
    C.push_back(CampoTexto("bcofins", "", 12));
    C.push_back(CampoTexto("acofins", "", 6));
    C.push_back(CampoTexto("cofins", "", 12));
  }

  // The constant service-item slots 4 to 8.
  for (int k = 4; k <= 8; ++k) C.push_back(CampoTexto("item" + std::to_string(k), "", 5));
  for (int k = 4; k <= 8; ++k) C.push_back(CampoDecimal("aliq" + std::to_string(k), 0, 5));
  for (int k = 4; k <= 8; ++k) C.push_back(CampoDecimal("val" + std::to_string(k), 0, 5));

  // The Simples Nacional service slots: only the first carries a value, for an optant.
  for (int k = 1; k <= 8; ++k)
    C.push_back(CampoTexto("iteser" + std::to_string(k), k == 1 && D.Optante ? s.ItemListaServico : "", 5));
  for (int k = 1; k <= 8; ++k)
    C.push_back(CampoDecimal("alqser" + std::to_string(k), k == 1 && D.Optante ? v.Aliquota : 0, 5));
  for (int k = 1; k <= 8; ++k)
    C.push_back(CampoDecimal("valser" + std::to_string(k), k == 1 && D.Optante ? v.ValorServicos : 0, 12));

  C.push_back(CampoTexto("paisloc", PaisLocal(), 2));
  C.push_back(CampoDecimal("ssrecbr", D.Optante ? n.Prestador.ValorReceitaBruta : 0, 12));
  CamposDoSimples(C, D);
  C.push_back(CampoTexto("percded", "", 6));
  C.push_back(CampoDecimalOuVazio("per2", v.AliquotaDeducoes, 5));
  C.push_back(CampoInteiro("infobrasopcao", obra.infobrasopcao, 1));
  C.push_back(CampoTexto("infobrascodobra", obra.CodigoObra, 30));
  C.push_back(CampoTexto("infobrasim", obra.inscImobFisc, 30));
  C.push_back(CampoTexto("ccib", ComZerosWebFisco(obra.Cib, 8), 8));
  CamposDoEnderecoDaObra(C);
  C.push_back(CampoInteiro("infoatividadeeventoopcao", evento.infoatividadeeventoopcao, 1));
  CamposDoEvento(C);
  C.push_back(CampoTexto("infocomextmodoprest", OrdinalWebFisco(comExt.mdPrestacao), 1));
  C.push_back(CampoTexto("infocomextvinculo", OrdinalWebFisco(comExt.vincPrest), 1));
  C.push_back(CampoTexto("infocomextmoeda_codigo", ComZerosWebFisco(comExt.tpMoeda, 3), 3));
  C.push_back(CampoDecimal("infocomextvlrmoeda", comExt.vServMoeda, 12));
  C.push_back(CampoTexto("infocomextmecprest", ComZerosWebFisco(static_cast<int>(comExt.mecAFComexP), 2), 2));
  C.push_back(CampoTexto("infocomextmectomador", ComZerosWebFisco(static_cast<int>(comExt.mecAFComexT), 2), 2));
  C.push_back(CampoTexto("vincopemovtempbens", OrdinalWebFisco(comExt.movTempBens), 1));
  C.push_back(CampoTexto("didsidadri", comExt.nDI, 12));
  C.push_back(CampoTexto("reaverb", comExt.nRE, 12));
  C.push_back(CampoTexto("compartdpsmdic", std::to_string(comExt.mdic), 1));

  // Five empty rows of four.
  for (int k = 1; k <= 5; ++k)
    for (const char* nome : {"itemsac", "itemsaq", "itemsav", "itemsat"})
      C.push_back(CampoTexto(nome + std::to_string(k), "", 60));
  C.push_back(CampoTexto("sslimite", "NAO", 6));
  C.push_back(CampoDecimalOuVazio("descoutros", v.OutrosDescontos, 12));

  // Instalment slots 7 to 12, always empty.
  for (int k = 7; k <= 12; ++k) {
    const std::string f = "f" + std::to_string(k);
    C.push_back(CampoTexto(f + "n", "", 15));
    C.push_back(CampoTexto(f + "d", "", 10));
    C.push_back(CampoTexto(f + "v", "", 12));
  }
  return C;
}

std::vector<TCampoEnvNfe> TNFSeW_WebFisco::CamposDoDocumento101(const TDerivadosWebFisco& D) const {
  const TNFSe& n = *NFSe;
  const TDadosTomador& t = n.Tomador;
  const TDadosServico& s = n.Servico;
  const TValores& v = s.Valores;
  const TDadosConstrucaoCivil& obra = n.ConstrucaoCivil;
  const TEvento& evento = s.Evento;
  const TComExterior& comExt = s.comExt;
  const bool br = D.Local == "BR";
  const TItemServicoCollectionItem* primeiro = s.ItemServico.Count() > 0 ? s.ItemServico.Items(0) : nullptr;
  std::vector<TCampoEnvNfe> C;
  C.reserve(99);

  CamposDeAcesso(C);
  C.push_back(CampoTexto("ctr", n.IdentificacaoRps.Numero, 8));
  C.push_back(CampoData("dataemissao", n.DataEmissao, 10));
  C.push_back(CampoTexto("localestab", D.Local, 12, 2));
  C.push_back(CampoTexto("nifinf", D.NifInf, 1));
  C.push_back(CampoTexto("nifmotivo", NifMotivo(D), 1));
  C.push_back(CampoTexto("cnpjcpfnif", CnpjCpfNif(D), 18, 9));
  C.push_back(CampoTexto("cnpjcpfnifnome", t.RazaoSocial, 60));
  C.push_back(CampoTexto("im", t.IdentificacaoTomador.InscricaoMunicipal, 15));
  C.push_back(CampoTexto("ie", t.IdentificacaoTomador.InscricaoEstadual, 20));
  C.push_back(CampoTexto("lgr", t.Endereco.Endereco, 60));
  C.push_back(CampoTexto("num", t.Endereco.Numero, 6));
  C.push_back(CampoTexto("cpl", t.Endereco.Complemento, 20));
  C.push_back(CampoTexto("bai", t.Endereco.Bairro, 40));
  C.push_back(CampoTexto("cep", foundation::FiltrarDigitos(t.Endereco.CEP), 8));
  C.push_back(CampoTexto("cid", br ? t.Endereco.CodigoMunicipio : "", 4));
  C.push_back(CampoTexto("est", br ? t.Endereco.UF : "", 2));
  C.push_back(CampoTexto("pais", PaisTomador(D), 2));
  C.push_back(CampoTexto("epr", EprTomador(D), 60));
  C.push_back(CampoTexto("fone", t.Contato.Telefone, 12));
  C.push_back(CampoTexto("mail", t.Contato.Email, 50));
  C.push_back(CampoTexto("paisloc", PaisLocal(), 2));
  const std::string loc = rtl::Trim(s.CodigoMunicipio);
  C.push_back(CampoTexto("loc", loc.empty() ? "0000" : loc, 4));
  C.push_back(CampoTexto("txt", DescricaoPrimeiroItem(), 720));
  C.push_back(CampoDecimal("impfederal", D.Optante ? 0 : v.totTrib.pTotTribFed, 4));
  C.push_back(CampoDecimal("impestadual", D.Optante ? 0 : v.totTrib.pTotTribEst, 4));
  C.push_back(CampoDecimal("impmunicipal", D.Optante ? 0 : v.totTrib.pTotTribMun, 4));
  C.push_back(CampoTexto("item1", primeiro ? primeiro->ItemListaServico : "", 5));
  C.push_back(CampoDecimal("aliq1", primeiro ? primeiro->Aliquota : 0, 5));
  C.push_back(CampoTexto("impret", v.IssRetido == TnfseSituacaoTributaria::stRetencao ? "SIM" : "NAO", 3));
  C.push_back(CampoDecimal("val1", primeiro ? primeiro->ValorUnitario : 0, 12));
  C.push_back(CampoTexto("codnbs", s.CodigoNBS, 9));
  C.push_back(CampoTexto("clatribscbs", s.cClassTrib, 6));
  const std::string sitPisCofins = SitTribPisCofins();
  C.push_back(CampoTexto("sittribpiscofins", sitPisCofins, 2, 2));
  C.push_back(CampoTexto("tipretpiscofins", tpRetPisCofinsParaStr(v.tpRetPisCofins), 1));
  const bool comPisCofins = sitPisCofins != "00";
  const auto pisCofins = [&](const char* tag, double valor, int16_t max) {
    C.push_back(comPisCofins ? CampoDecimal(tag, valor, max) : CampoTexto(tag, "", max));
  };
  pisCofins("bpis", v.BaseCalculoPisCofins, 12);
  pisCofins("apis", v.AliquotaPis, 6);
  pisCofins("pis", v.ValorPis, 12);
  pisCofins("bcofins", v.BaseCalculoPisCofins, 12);
  pisCofins("acofins", v.AliquotaCofins, 6);
  pisCofins("cofins", v.ValorCofins, 12);
  C.push_back(CampoDecimalOuVazio("birrf", v.tribFed.vBCPIRRF, 12));
  C.push_back(CampoDecimalOuVazio("airrf", v.AliquotaIr, 6));
  C.push_back(CampoDecimalOuVazio("irrf", v.ValorIr, 12));
  C.push_back(CampoDecimalOuVazio("bcsll", v.tribFed.vBCCSLL, 12));
  C.push_back(CampoDecimalOuVazio("acsll", v.AliquotaCsll, 6));
  C.push_back(CampoDecimalOuVazio("csll", v.ValorCsll, 12));
  C.push_back(CampoDecimalOuVazio("binss", v.tribFed.vBCPCP, 12));
  C.push_back(CampoDecimalOuVazio("ainss", v.AliquotaInss, 6));
  C.push_back(CampoDecimalOuVazio("inss", v.ValorInss, 12));
  C.push_back(CampoDecimalOuVazio("desci", v.DescontoIncondicionado, 12));
  C.push_back(CampoDecimalOuVazio("desco", v.DescontoCondicionado, 12));
  C.push_back(CampoDecimalOuVazio("descoutros", v.OutrosDescontos, 12));
  C.push_back(CampoTexto("per", "", 6));
  C.push_back(CampoDecimalOuVazio("per2", v.AliquotaDeducoes, 5));
  C.push_back(CampoDecimal("valtrib", v.ValorServicos, 12));
  C.push_back(CampoDecimal("iss", v.ValorIss, 12));
  C.push_back(CampoDecimalOuVazio("issret", v.ValorIssRetido, 12));
  C.push_back(CampoDecimal("issrec", v.ValorIss - v.ValorIssRetido, 12));
  C.push_back(CampoDecimal("liqpag", ValorLiquido(), 12));
  CamposDoSimples(C, D);
  const bool comObra = obra.infobrasopcao >= 1;
  C.push_back(comObra ? CampoInteiro("infobrasopcao", obra.infobrasopcao, 1) : CampoTexto("infobrasopcao", "", 1));
  C.push_back(CampoTexto("infobrascodobra", obra.CodigoObra, 30));
  C.push_back(CampoTexto("infobrasim", obra.inscImobFisc, 30));
  C.push_back(CampoTexto("ccib", comObra ? ComZerosWebFisco(obra.Cib, 8) : "", 8));
  CamposDoEnderecoDaObra(C);
  C.push_back(evento.infoatividadeeventoopcao >= 1
                  ? CampoInteiro("infoatividadeeventoopcao", evento.infoatividadeeventoopcao, 1)
                  : CampoTexto("infoatividadeeventoopcao", "", 1));
  CamposDoEvento(C);
  C.push_back(CampoTexto("infocomextmodoprest", mdPrestacaoParaStr(comExt.mdPrestacao), 1));
  const std::string vinculo = vincPrestParaStr(comExt.vincPrest);
  C.push_back(CampoTexto("infocomextvinculo", vinculo == "9" ? "" : vinculo, 1));
  C.push_back(CampoTexto("infocomextmoeda_codigo", comExt.tpMoeda >= 1 ? ComZerosWebFisco(comExt.tpMoeda, 3) : "", 3));
  C.push_back(CampoDecimalOuVazio("infocomextvlrmoeda", comExt.vServMoeda, 12));
  const int mecP = static_cast<int>(comExt.mecAFComexP);
  const int mecT = static_cast<int>(comExt.mecAFComexT);
  const int movTemp = static_cast<int>(comExt.movTempBens);
  C.push_back(CampoTexto("infocomextmecprest", mecP != 0 ? ComZerosWebFisco(mecP, 2) : "", 2));
  C.push_back(CampoTexto("infocomextmectomador", mecT != 0 ? ComZerosWebFisco(mecT, 2) : "", 2));
  C.push_back(CampoTexto("vincopemovtempbens", movTemp != 0 ? std::to_string(movTemp) : "", 1));
  C.push_back(CampoTexto("didsidadri", comExt.nDI, 12));
  C.push_back(CampoTexto("reaverb", comExt.nRE, 12));
  C.push_back(CampoTexto("compartdpsmdic", comExt.mdic == 0 || comExt.mdic == 1 ? std::to_string(comExt.mdic) : "", 1));
  return C;
}

}  // namespace orvo::nfse
