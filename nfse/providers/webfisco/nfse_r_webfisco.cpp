// nfse/providers/webfisco/nfse_r_webfisco.cpp — WebFisco's RPS and NFS-e documents into the note.
#include "nfse/providers/webfisco/nfse_r_webfisco.h"

#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

// The enumeration value of an ordinal read from the document; one outside the enumeration is its
// first value.
template <class E>
E EnumeradoWebFisco(int AOrdinal, E AUltimo) {
  return AOrdinal >= 0 && AOrdinal <= static_cast<int>(AUltimo) ? static_cast<E>(AOrdinal) : E{};
}

// A loosely written date; a text that is no date reads as the zero date.
rtl::TDateTime DataLivreWebFisco(const std::string& ATexto, std::string_view AMascara) {
  try {
    return foundation::TextoLivreParaData(ATexto, AMascara);
  } catch (const rtl::EConvertError&) {
    return 0;
  }
}

bool ComecaCom(std::string_view ANome, std::string_view APrefixo) { return ANome.substr(0, APrefixo.size()) == APrefixo; }

}  // namespace

bool TNFSeR_WebFisco::EhNfseWebFisco(TNode ARaiz) {
  if (ARaiz->LocalNameView() == "EnvNfe") return false;
  for (const dfe::TOrvoXmlNode* filho : ARaiz->Childrens()) {
    const std::string_view nome = filho->LocalNameView();
    if (ComecaCom(nome, "nfe") || ComecaCom(nome, "emitente") || ComecaCom(nome, "destinatario")) return true;
  }
  return false;
}

bool TNFSeR_WebFisco::LerXml() {
  bool ok = true;
  LerDocumentoProprio(
      nullptr, [](const std::string&) { return TtpXML::txmlRPS; },
      [&](TNode raiz) {
        tpXML = EhNfseWebFisco(raiz) ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
        NFSe->tpXML = tpXML;
        ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
      });
  return ok;
}

// ---- The NFS-e -----------------------------------------------------------------------------------

bool TNFSeR_WebFisco::LerXmlNfse(TNode ANode) {
  TNFSe& n = *NFSe;
  TValores& v = n.Servico.Valores;
  // The note kept after a send is the city's answer completed by the RPS sent for it ("EnvNfe"):
  // the RPS gives the taker, services and values, the answer what the city gave the note, and any
  // of these the answer carries too.
  const TNode rps = Filho(ANode, "EnvNfe");
  if (rps != nullptr) LerXmlRps(rps);
  // Another field of the answer over what the RPS gave only where the answer has it.
  const auto texto = [&](std::string& destino, std::string_view nome) {
    if (const std::string valor = Texto(ANode, nome); rps == nullptr || !valor.empty()) destino = valor;
  };
  const auto decimal = [&](double& destino, std::string_view nome) {
    if (rps == nullptr || Filho(ANode, nome) != nullptr) destino = Decimal(ANode, nome);
  };
  n.Numero = Texto(ANode, "nfenumero");
  const std::string data = Texto(ANode, "nfedata");
  if (!data.empty())
    n.DataEmissao = DataLivreWebFisco(foundation::SubstituirTextoRapido(data, "-", "/") + "T" + Texto(ANode, "nfehora"),
                                      "YYYY/MM/DD");
  n.CodigoVerificacao = Texto(ANode, "nfeautenticacao");
  n.SituacaoNfse =
      rtl::Utf8UpperCase(Texto(ANode, "nfestatus")) == "SIM" ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
  n.InfID.ID = Texto(ANode, "nfecontrole");
  texto(n.Prestador.IdentificacaoPrestador.CpfCnpj, "emitentecnpj");
  texto(n.IdentificacaoRps.Numero, "nfenumerorps");
  n.Link = TextoSemAmp(ANode, "nfelink");
  n.MotivoCancelamento = Texto(ANode, "nfeobservacoes");

  TDadosTomador& t = n.Tomador;
  texto(t.RazaoSocial, "destinatariorsocial");
  texto(t.IdentificacaoTomador.CpfCnpj, "destinatariocnpj");
  texto(t.IdentificacaoTomador.InscricaoEstadual, "destinatarioinscest");
  texto(t.IdentificacaoTomador.InscricaoMunicipal, "destinatarioinscmun");
  texto(t.Endereco.Endereco, "destinatarioendereco");
  texto(t.Endereco.Numero, "destinatarionumero");
  texto(t.Endereco.Complemento, "destinatariocomplemento");
  texto(t.Endereco.Bairro, "destinatariobairro");
  texto(t.Endereco.xMunicipio, "destinatariocidade");
  texto(t.Endereco.UF, "destinatarioestado");
  texto(t.Endereco.CEP, "destinatariocep");

  // Instalments while their number is filled; the document ends the list.
  for (int k = 1;; ++k) {
    const std::string sufixo = std::to_string(k);
    const std::string numero = Texto(ANode, "nfenumfatura" + sufixo);
    if (numero.empty()) break;
    TParcelasCollectionItem* p = n.CondicaoPagamento.Parcelas.New();
    p->Parcela = numero;
    p->DataVencimento = DataLivreWebFisco(Texto(ANode, "nfedatfatura" + sufixo), "YYYY/MM/DD");
    p->Valor = Decimal(ANode, "nfevalfatura" + sufixo);
  }

  decimal(v.ValorServicos, "nfevalor");
  if (v.ValorServicos == 0) decimal(v.ValorServicos, "nfevaltributavel");
  if (rps == nullptr || Filho(ANode, "nfevalor") != nullptr) v.ValorLiquidoNfse = v.ValorServicos;
  decimal(v.ValorIss, "nfevaliss");
  decimal(v.ValorIssRetido, "nfevalissretido");
  decimal(v.DescontoIncondicionado, "nfevaldescincondicional");
  decimal(v.DescontoCondicionado, "nfevaldescoutros");
  decimal(v.AliquotaPis, "nfealiqpis");
  decimal(v.ValorPis, "nfevalpis");
  decimal(v.AliquotaCofins, "nfealiqcofins");
  decimal(v.ValorCofins, "nfevalcofins");
  decimal(v.AliquotaCsll, "nfealiqcsll");
  decimal(v.ValorCsll, "nfevalcsll");
  decimal(v.AliquotaInss, "nfealiqinss");
  decimal(v.ValorInss, "nfevalinss");
  decimal(v.AliquotaIr, "nfealiqirrf");
  decimal(v.ValorIr, "nfevalirrf");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;

  // The description of the answer where the RPS's items have none.
  const std::string descricao = TextoComQuebras(ANode, "nfedescricaoservicos");
  if (!descricao.empty() && n.Servico.ItemServico.Count() == 0) n.Servico.ItemServico.New()->Descricao = descricao;
  return true;
}

// ---- The RPS -------------------------------------------------------------------------------------

bool TNFSeR_WebFisco::LerXmlRps(TNode ANode) {
  TNFSe& n = *NFSe;
  TDadosServico& s = n.Servico;
  TValores& v = s.Valores;
  const auto dataVcto = [&](std::string_view nome) {
    return DataLivreWebFisco(Texto(ANode, nome), "DD/MM/YYYY");
  };
  n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(ANode, "usr");
  // The layouts write "ssrecbr"; the document is read by the name the service reads it.
  n.Prestador.ValorReceitaBruta = Decimal(ANode, "sssrecbr");
  n.Prestador.DataInicioAtividade = dataVcto("ssdtini");
  n.IdentificacaoRps.Numero = Texto(ANode, "ctr");

  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(ANode, "cnpjcpfnifnome");
  t.IdentificacaoTomador.CpfCnpj = Texto(ANode, "cnpjcpfnif");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(ANode, "ie");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(ANode, "im");
  t.Endereco.Endereco = Texto(ANode, "lgr");
  t.Endereco.Numero = Texto(ANode, "num");
  t.Endereco.Complemento = Texto(ANode, "cpl");
  t.Endereco.Bairro = Texto(ANode, "bai");
  t.Endereco.xMunicipio = Texto(ANode, "cid");
  t.Endereco.UF = Texto(ANode, "est");
  t.Endereco.CEP = Texto(ANode, "cep");
  t.Contato.Telefone = Texto(ANode, "fon");
  t.Contato.Email = Texto(ANode, "mail");
  n.DataEmissao = dataVcto("dataemissao");
  s.CodigoNBS = Texto(ANode, "codnbs");
  s.cClassTrib = Texto(ANode, "clatribscbs");
  if (const std::string cst = Texto(ANode, "sittribpiscofins"); !cst.empty())
    v.CSTPis = LerCodigo(ANode, "sittribpiscofins", StrParaCSTPis);
  if (const std::string ret = Texto(ANode, "tipretpiscofins"); !ret.empty())
    v.tpRetPisCofins = LerCodigo(ANode, "tipretpiscofins", StrParatpRetPisCofins);
  v.tribFed.vBCPCP = Decimal(ANode, "binss");
  v.tribFed.vBCPIRRF = Decimal(ANode, "birrf");
  v.tribFed.vBCCSLL = Decimal(ANode, "bcsll");
  v.AliquotaIr = Decimal(ANode, "airrf");
  v.AliquotaCsll = Decimal(ANode, "acsll");
  v.AliquotaInss = Decimal(ANode, "ainss");

  TDadosConstrucaoCivil& obra = n.ConstrucaoCivil;
  obra.infobrasopcao = Inteiro(ANode, "infobrasopcao");
  obra.CodigoObra = Texto(ANode, "infobrascodobra");
  obra.inscImobFisc = Texto(ANode, "infobrasim");
  obra.Cib = Inteiro(ANode, "ccib");
  obra.Endereco.CEP = Texto(ANode, "infobrascep");
  obra.Endereco.CodigoMunicipio = Texto(ANode, "infobrasmunicipio");
  obra.Endereco.UF = Texto(ANode, "infobrasufproviciaregiao");
  obra.Endereco.Endereco = Texto(ANode, "infobraslogradouro");
  obra.Endereco.Numero = Texto(ANode, "infobrasnumero");
  obra.Endereco.Complemento = Texto(ANode, "infobrascomplemento");
  obra.Endereco.Bairro = Texto(ANode, "infobrasbairro");

  TEvento& evento = s.Evento;
  evento.infoatividadeeventoopcao = Inteiro(ANode, "infoatividadeeventoopcao");
  if (const std::string ini = Texto(ANode, "infoatividadeeventodatainicial"); !ini.empty())
    evento.dtIni = DataLivreWebFisco(ini, "YYYY/MM/DD");
  if (const std::string fim = Texto(ANode, "infoatividadeeventodatafinal"); !fim.empty())
    evento.dtFim = DataLivreWebFisco(fim, "YYYY/MM/DD");
  evento.xNome = Texto(ANode, "infoatividadeeventodescricao");
  evento.idAtvEvt = Texto(ANode, "infoatividadeeventoidentificacao");
  evento.Endereco.CEP = Texto(ANode, "infoatividadeeventocep");
  evento.Endereco.CodigoMunicipio = Texto(ANode, "infoatividadeeventomunicipio");
  evento.Endereco.UF = Texto(ANode, "infoatividadeeventoufregiaoestado");
  evento.Endereco.Endereco = Texto(ANode, "infoatividadeeventologradouro");
  evento.Endereco.Numero = Texto(ANode, "infoatividadeeventonumero");
  evento.Endereco.Complemento = Texto(ANode, "infoatividadeeventocomplemento");
  evento.Endereco.Bairro = Texto(ANode, "infoatividadeeventobairro");

  TComExterior& comExt = s.comExt;
  comExt.mdPrestacao = EnumeradoWebFisco(Inteiro(ANode, "infocomextmodoprest"), TmdPrestacao::mpNenhum);
  comExt.vincPrest = EnumeradoWebFisco(Inteiro(ANode, "infocomextvinculo"), TvincPrest::vpDesconhecido);
  comExt.tpMoeda = Inteiro(ANode, "infocomextmoeda_codigo");
  comExt.mecAFComexP = EnumeradoWebFisco(Inteiro(ANode, "infocomextmecprest"), TmecAFComexP::mapsPROEXFinanc);
  comExt.mecAFComexT = EnumeradoWebFisco(Inteiro(ANode, "infocomextmectomador"), TmecAFComexT::matsZPE);
  comExt.movTempBens = EnumeradoWebFisco(Inteiro(ANode, "vincopemovtempbens"), TMovTempBens::mtVincDeclExport);
  comExt.mdic = Inteiro(ANode, "compartdpsmdic");
  comExt.vServMoeda = Decimal(ANode, "infocomextvlrmoeda");
  comExt.nDI = Texto(ANode, "didsidadri");
  comExt.nRE = Texto(ANode, "reaverb");

  s.CodigoMunicipio = Texto(ANode, "loc");
  s.ItemListaServico = Texto(ANode, "iteser1");
  s.xItemListaServico = BuscarDescricaoServico(s.ItemListaServico);
  v.IssRetido = Texto(ANode, "impret") == "SIM" ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
  v.ValorServicos = Decimal(ANode, "val");
  v.BaseCalculo = Decimal(ANode, "valtrib");
  v.ValorIss = Decimal(ANode, "iss");
  v.ValorIssRetido = Decimal(ANode, "issret");
  v.ValorLiquidoNfse = Decimal(ANode, "liqpag");
  v.DescontoIncondicionado = Decimal(ANode, "desci");
  v.DescontoCondicionado = Decimal(ANode, "desco");
  v.AliquotaPis = Decimal(ANode, "apis");
  v.ValorPis = Decimal(ANode, "pis");
  v.AliquotaCofins = Decimal(ANode, "acofins");
  v.ValorCofins = Decimal(ANode, "cofins");
  v.ValorInss = Decimal(ANode, "inss");
  v.Aliquota = Decimal(ANode, "alqser1");
  v.totalAproxTrib = Decimal(ANode, "impfederal") + Decimal(ANode, "impestadual") + Decimal(ANode, "impmunicipal");
  n.OptanteSimplesNacional =
      rtl::Utf8UpperCase(Texto(ANode, "ssusr")) == "SIM" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
  v.AliquotaDeducoes = Decimal(ANode, "per2");
  s.xPais = Texto(ANode, "paisloc");
  t.Endereco.xPais = Texto(ANode, "pais");
  if (const std::string epr = Texto(ANode, "epr"); !epr.empty()) t.Endereco.UF = epr;

  // The service's description is the RPS's text; service items while their code is filled, the
  // description going to the first.
  s.Discriminacao = TextoComQuebras(ANode, "txt");
  for (int k = 1;; ++k) {
    const std::string sufixo = std::to_string(k);
    const std::string codigo = Texto(ANode, "item" + sufixo);
    if (codigo.empty()) break;
    TItemServicoCollectionItem* item = s.ItemServico.New();
    item->ItemListaServico = codigo;
    item->Aliquota = Decimal(ANode, "aliq" + sufixo);
    item->ValorUnitario = Decimal(ANode, "val" + sufixo);
    if (k == 1) item->Descricao = TextoComQuebras(ANode, "txt");
  }
  return true;
}

}  // namespace orvo::nfse
