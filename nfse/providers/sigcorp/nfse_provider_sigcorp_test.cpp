// The SigCorp providers against a SigCorp city on the loopback service: both request forms the
// Param "SubVersao" picks (the element, the packing of header and message, the environment's
// namespace and SOAP action, the reply path), the 2.03 messages checked against SigCorp's 2.03
// schema and their RPS signatures by xmlsec1, the dates "FormatoData" names, the 2.03
// cancellation reply, the 2.04 groups of the writer and the reader, and the DANFSE download.
#include "nfse/providers/sigcorp/nfse_provider_sigcorp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace sigcorp {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNameSpaceSigCorp = "http://sigcorp.cidade.test/ws";
const std::string kAcaoSigCorp = "http://sigcorp.cidade.test/acao";
const fs::path kEsquemasSigCorp = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "SigCorp";

Mensagens ListaSigCorp(const TNFSeEventoCollection& l) {
  Mensagens r;
  for (int i = 0; i < l.Count(); ++i) r.emplace_back(l.Items(i)->Codigo, l.Items(i)->Descricao);
  return r;
}

std::string LerArquivoSigCorp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The children's names of the first element `elemento` of the XML, in order.
std::vector<std::string> FilhosSigCorp(const std::string& xml, const std::string& elemento) {
  dfe::TOrvoXmlDocument doc;
  doc.LoadFromXml(xml);
  std::vector<std::string> r;
  std::function<const dfe::TOrvoXmlNode*(const dfe::TOrvoXmlNode*)> achar = [&](const dfe::TOrvoXmlNode* n)
      -> const dfe::TOrvoXmlNode* {
    if (n->LocalName() == elemento) return n;
    for (const dfe::TOrvoXmlNode* f : n->Childrens())
      if (const dfe::TOrvoXmlNode* a = achar(f)) return a;
    return nullptr;
  };
  if (const dfe::TOrvoXmlNode* e = achar(doc.Root()))
    for (const dfe::TOrvoXmlNode* f : e->Childrens()) r.push_back(f->LocalName());
  return r;
}

// How the city of a "SubVersao" takes an operation and where it puts the answer.
struct FormaSigCorp {
  const char* subVersao;  // the Param's value; nullptr: no Param
  bool abrasf;            // the ABRASF form ("...Request", header and message escaped)
};

class SigCorpNaPrefeitura : public ::testing::Test {
 protected:
  // The component of a shop of São Paulo served by SigCorp in the version, every operation on
  // "/sigcorp/ws" (2.03 on the plain TLS port, 2.04 on the certificate's), the DANFSE on
  // "/sigcorp"; 2.03 validating against SigCorp's schema.
  void Preparar(const std::string& versao, const std::string& params = "", const std::string& acao = kAcaoSigCorp) {
    pn = std::make_unique<TOrvoNFSeX>();
    TabelaMunicipal t;
    t.provedor = "SigCorp";
    t.versao = versao;
    const std::string url = versao == "2.03" ? cidade.UrlSemCertificado("/sigcorp/ws") : cidade.Url("/sigcorp/ws");
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) t.homologacao[o.chave] = url;
    t.homologacao["ObterDANFSE"] = cidade.Url("/sigcorp");
    t.extras["HomNameSpace"] = kNameSpaceSigCorp;
    t.extras["HomSoapAction"] = acao;
    if (!params.empty()) t.extras["Params"] = params;
    auto& c = pn->Configuracoes();
    c.Arquivos().SetPathSchemas((pasta.path() / "esquemas").string() + "/");
    c.Geral().MontarPathSchema = false;
    if (versao == "2.03" && !fs::exists(pasta.path() / "esquemas"))
      LigarEsquemaUnico(pasta.path() / "esquemas", kEsquemasSigCorp, "nfse_v2-03.xsd");
    PrepararComponenteDaCidade(*pn, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    forma = {nullptr, false};
    if (params.find("SubVersao:1") != std::string::npos) forma.abrasf = true;
  }
  // The city's route of the operation in the form of the municipality, the message checked against
  // SigCorp's 2.03 schema when `esquema`, the RPS signatures when `assinada`; the answers of the
  // queue in the form's reply path.
  void Oferecer(const std::string& operacao, std::vector<PrefeituraDeTeste::Resposta> respostas, bool esquema,
                bool assinada = false) {
    OperacaoDaCidade op;
    op.caminho = "/sigcorp/ws";
    op.elemento = "ws:" + operacao + (forma.abrasf ? "Request" : "");
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNameSpaceSigCorp;
    op.filhoCabecalho = forma.abrasf ? "nfseCabecMsg" : "";
    op.carregador = forma.abrasf ? Carregador{"nfseDadosMsg", Embalagem::Escapado, ""}
                                 : Carregador{"xml", Embalagem::CDATA, ""};
    if (esquema) op.esquema = kEsquemasSigCorp / "nfse_v2-03.xsd";
    op.assinada = assinada;
    op.elementoResposta = "ws:" + operacao + "Response";
    op.declaracaoResposta = "xmlns:ws=\"" + kNameSpaceSigCorp + "\"";
    op.elementoResultado = forma.abrasf ? "outputXML" : operacao + "Result";
    cidade.Oferecer(op, std::move(respostas));
  }
  RecordedRequest Ultimo() { return cidade.Servico.Requests().back(); }
  // The note 501 cancelled with code 1: the city's confirmation read, its moment and the request.
  void CancelarEConferir501(rtl::TDateTime AData) {
    TInfCancelamento inf;
    inf.NumeroNFSe = "501";
    inf.CodCancelamento = "1";
    pn->CancelarNFSe(inf);
    TNFSeCancelaNFSeResponse& x = pn->WebService().CancelaNFSe();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ListaSigCorp(x.Erros), Mensagens{});
    EXPECT_TRUE(x.Sucesso);
    EXPECT_EQ(x.RetCancelamento().DataHora, AData);
    EXPECT_EQ(x.RetCancelamento().Pedido.IdentificacaoNfse.Numero, "501");
    EXPECT_EQ(x.RetCancelamento().Pedido.CodigoCancelamento, "1");
  }
  TOrvoNFSeXProvider& Provedor() { return dynamic_cast<TOrvoNFSeXProvider&>(*pn->Provider()); }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  std::unique_ptr<TOrvoNFSeX> pn = std::make_unique<TOrvoNFSeX>();
  FormaSigCorp forma;
};

// ---- The two request forms -------------------------------------------------------------------------

// "SubVersao" 1 gives the ABRASF form, anything else (absent, 0, 2) the CDATA form without header;
// the action is the environment's SOAP action, or its namespace when that is empty, "#" and the
// operation; the answer comes out of the form's reply path.
TEST_F(SigCorpNaPrefeitura, EachSubVersionGivesItsFormAndReplyPath) {
  const struct {
    const char* nome;
    std::string params;
    std::string acao;
    std::string acaoEsperada;
  } casos[] = {
      {"absent", "", kAcaoSigCorp, kAcaoSigCorp + "#RecepcionarLoteRps"},
      {"0", "SubVersao:0", kAcaoSigCorp, kAcaoSigCorp + "#RecepcionarLoteRps"},
      {"1", "SubVersao:1", kAcaoSigCorp, kAcaoSigCorp + "#RecepcionarLoteRps"},
      {"2", "SubVersao:2", kAcaoSigCorp, kAcaoSigCorp + "#RecepcionarLoteRps"},
      {"empty action", "SubVersao:1", "", kNameSpaceSigCorp + "#RecepcionarLoteRps"},
  };
  const std::string cabecalho = "<cabecalho versao=\"2.04\"><versaoDados>2.04</versaoDados></cabecalho>";
  const std::string mensagem = "<EnviarLoteRpsEnvio><m>A &amp; B ]]> C</m></EnviarLoteRpsEnvio>";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    cidade.Servico.server().ClearRequests();
    Preparar("2.04", c.params, c.acao);
    Oferecer("RecepcionarLoteRps",
             {[](const std::string&) { return "<EnviarLoteRpsResposta><Protocolo>P-1</Protocolo></EnviarLoteRpsResposta>"; }},
             false);
    auto cliente = Provedor().InstanciarWebservice(TMetodo::tmRecepcionar);
    const std::string resposta = cliente->Recepcionar(cabecalho, mensagem);
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_NE(resposta.find("<Protocolo>P-1</Protocolo>"), std::string::npos) << resposta;
    ASSERT_FALSE(cidade.NadaRecebido());
    EXPECT_EQ(orvo::testing::LerPedido(Ultimo()).soapAction, std::optional<std::string>(c.acaoEsperada));
    EXPECT_EQ(cidade.Mensagens("/sigcorp/ws").back(), mensagem);
    const bool temCabecalho = Ultimo().body.find("nfseCabecMsg") != std::string::npos;
    EXPECT_EQ(temCabecalho, forma.abrasf);
  }
}

// ---- 2.03 against its schema, and its dates ------------------------------------------------------

// An NFS-e of RPS 42/B as a 2.03 city returns it, its dates written as the city writes them.
std::string CompNfseSigCorp(const std::string& emissao, const std::string& emissaoRps) {
  return "<CompNfse><Nfse versao=\"2.03\"><InfNfse><Numero>501</Numero><CodigoVerificacao>CV501</CodigoVerificacao>"
         "<DataEmissao>" + emissao + "</DataEmissao><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>"
         "<Rps><IdentificacaoRps><Numero>42</Numero><Serie>B</Serie><Tipo>1</Tipo></IdentificacaoRps>"
         "<DataEmissao>" + emissaoRps + "</DataEmissao><Status>1</Status></Rps>"
         "<Servico><Discriminacao>Linha 1|Linha 2</Discriminacao></Servico>"
         "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
}

std::string CancelamentoSigCorp(const std::string& data) {
  return "<CancelarNfseResposta><RetCancelamento><NfseCancelamento><Cancelamento><Confirmacao><Pedido>"
         "<InfPedidoCancelamento ID=\"C1\"><IdentificacaoNfse><Numero>501</Numero><Cnpj>11222333000181</Cnpj>"
         "<InscricaoMunicipal>123456</InscricaoMunicipal><CodigoMunicipio>3550308</CodigoMunicipio>"
         "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
         "<DataHoraCancelamento>" + data + "</DataHoraCancelamento></Confirmacao></Cancelamento>"
         "</NfseCancelamento></RetCancelamento></CancelarNfseResposta>";
}

// The batch's receipt date is month first; the NFS-e, RPS and cancellation dates are read as
// "FormatoData" says (of both tokens of one date, the month-first one).
TEST_F(SigCorpNaPrefeitura, DatesFollowTheDateFormatParam) {
  const double dia = rtl::EncodeDate(2026, 12, 4);
  const struct {
    const char* formato;
    std::string emissao, rps, cancelamento;
  } casos[] = {
      {"", "2026/12/04", "2026/12/04", "2026/12/04"},
      {"NFSeDDMMAAAA", "04/12/2026", "2026/12/04", "2026/12/04"},
      {"NFSeMMDDAAAA", "12/04/2026", "2026/12/04", "2026/12/04"},
      {"NFSeDDMMAAAA,NFSeMMDDAAAA", "12/04/2026", "2026/12/04", "2026/12/04"},
      {"RpsDDMMAAAA", "2026/12/04", "04/12/2026", "2026/12/04"},
      {"RpsMMDDAAAA,CancDDMMAAAA", "2026/12/04", "12/04/2026", "04/12/2026"},
      {"CancMMDDAAAA", "2026/12/04", "2026/12/04", "12/04/2026"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.formato);
    Preparar("2.03", *c.formato ? std::string("FormatoData:") + c.formato : "");
    pn->Configuracoes().Geral().ConsultaAposCancelar = false;
    pn->Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    Oferecer("RecepcionarLoteRps",
             {[](const std::string&) {
               return "<EnviarLoteRpsResposta><NumeroLote>1</NumeroLote><DataRecebimento>12/04/2026</DataRecebimento>"
                      "<Protocolo>P-9</Protocolo></EnviarLoteRpsResposta>";
             }},
             true, true);
    PreencherNotaAbrasf2(pn->NotasFiscais().New()->NFSe());
    pn->Emitir("1", TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = pn->WebService().Emite();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ListaSigCorp(e.Erros), Mensagens{});
    EXPECT_EQ(e.Protocolo, "P-9");
    // 2.03 posts present no client certificate.
    EXPECT_EQ(orvo::testing::LerPedido(Ultimo()).sujeitoCertificado, "");
    EXPECT_EQ(e.Data, dia);

    Oferecer("ConsultarNfsePorRps",
             {[&](const std::string&) {
               return "<ConsultarNfseRpsResposta>" + CompNfseSigCorp(c.emissao, c.rps) + "</ConsultarNfseRpsResposta>";
             }},
             true);
    pn->ConsultarNFSePorRps("42", "B", "1");
    const TNFSeConsultaNFSeporRpsResponse& q = pn->WebService().ConsultaNFSeporRps();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ListaSigCorp(q.Erros), Mensagens{});
    ASSERT_GE(pn->NotasFiscais().Count(), 1);
    const TNFSe& nota = pn->NotasFiscais().Items(0)->NFSe();
    EXPECT_EQ(nota.Numero, "501");
    EXPECT_EQ(nota.DataEmissao, dia);
    EXPECT_EQ(nota.DataEmissaoRps, dia);
    EXPECT_EQ(nota.Servico.Discriminacao, "Linha 1\r\nLinha 2");

    Oferecer("CancelarNfse", {[&](const std::string&) { return CancelamentoSigCorp(c.cancelamento); }}, true, true);
    CancelarEConferir501(dia);
  }
}

// The 2.03 cancellation reply: each missing group is its error and no success; the city's messages
// come first.
TEST_F(SigCorpNaPrefeitura, CancellationReplyOf203) {
  const std::string x209 = "Retorno do Cancelamento não encontrado.";
  const std::string x210 = "Nfse do Cancelamento não encontrada.";
  const std::string x204 = "Confirmação do Cancelamento não encontrada.";
  const struct {
    const char* nome;
    std::string corpo;
    Mensagens erros;
  } casos[] = {
      {"without RetCancelamento", "<CancelarNfseResposta><Outro/></CancelarNfseResposta>", {{"X209", x209}}},
      {"city's message first",
       "<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo><Mensagem>Nota ja "
       "cancelada</Mensagem></MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>",
       {{"E79", "Nota ja cancelada"}, {"X209", x209}}},
      {"without NfseCancelamento", "<CancelarNfseResposta><RetCancelamento/></CancelarNfseResposta>",
       {{"X210", x210}}},
      {"without Confirmacao",
       "<CancelarNfseResposta><RetCancelamento><NfseCancelamento><Cancelamento/></NfseCancelamento>"
       "</RetCancelamento></CancelarNfseResposta>",
       {{"X204", x204}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Preparar("2.03");
    pn->Configuracoes().Geral().ConsultaAposCancelar = false;
    const std::string corpo = c.corpo;
    Oferecer("CancelarNfse", {[corpo](const std::string&) { return corpo; }}, true, true);
    TInfCancelamento inf;
    inf.NumeroNFSe = "501";
    inf.CodCancelamento = "1";
    pn->CancelarNFSe(inf);
    TNFSeCancelaNFSeResponse& r = pn->WebService().CancelaNFSe();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ListaSigCorp(r.Erros), c.erros);
    EXPECT_FALSE(r.Sucesso);
  }
}

// The 2.03 cancellation answered as SigCorp's published schema has it (the confirmation right
// inside "NfseCancelamento", its moment an ISO "DataHora") is a cancellation, read as such.
TEST_F(SigCorpNaPrefeitura, CancellationReplyOf203InTheSchemasForm) {
  Preparar("2.03");
  pn->Configuracoes().Geral().ConsultaAposCancelar = false;
  Oferecer("CancelarNfse",
           {[](const std::string&) {
             return std::string(
                 "<CancelarNfseResposta><RetCancelamento><NfseCancelamento versao=\"2.03\"><Confirmacao><Pedido>"
                 "<InfPedidoCancelamento Id=\"C1\"><IdentificacaoNfse><Numero>501</Numero><CpfCnpj><Cnpj>"
                 "11222333000181</Cnpj></CpfCnpj><CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse>"
                 "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
                 "<DataHora>2026-12-04T10:20:30</DataHora></Confirmacao></NfseCancelamento></RetCancelamento>"
                 "</CancelarNfseResposta>");
           }},
           true, true);
  CancelarEConferir501(rtl::EncodeDate(2026, 12, 4) + rtl::EncodeTime(10, 20, 30, 0));
}

// ---- 2.04's groups ---------------------------------------------------------------------------------

// The 2.04 RPS: SigCorp's service group in its order, "Obra" in place of "ConstrucaoCivil" (the
// code alone when there is one), "IBSCBS" the declaration's last child.
TEST_F(SigCorpNaPrefeitura, WriterOf204) {
  const struct {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    std::vector<std::string> obra;
    std::vector<std::string> enderecoObra;
  } casos[] = {
      {"works code and address", [](TNFSe& n) { n.ConstrucaoCivil.Endereco.Endereco = "Rua das Obras"; },
       {"CodigoObra"}, {}},
      {"address only",
       [](TNFSe& n) {
         n.ConstrucaoCivil.CodigoObra.clear();
         n.ConstrucaoCivil.Endereco.Endereco = "Rua das Obras";
         n.ConstrucaoCivil.Endereco.Bairro = "Centro";
         n.ConstrucaoCivil.Endereco.CEP = "01001000";
       },
       {"EnderecoObra"}, {"Logradouro", "Bairro", "Cep"}},
      {"neither", [](TNFSe& n) { n.ConstrucaoCivil.CodigoObra.clear(); }, {}, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Preparar("2.04");
    TNFSe& n = pn->NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.Servico.Valores.RetidoPis = TnfseSimNao::snSim;
    n.Servico.Valores.RetidoCofins = TnfseSimNao::snNao;
    n.infNFSe.IBSCBS.cLocalidadeIncid = 3550308;
    n.infNFSe.IBSCBS.xLocalidadeIncid = "Sao Paulo";
    c.ajuste(n);
    std::string xml, alertas;
    Provedor().GerarXml(n, xml, alertas);
    EXPECT_EQ(FilhosSigCorp(xml, "Obra"), c.obra) << xml;
    EXPECT_EQ(FilhosSigCorp(xml, "EnderecoObra"), c.enderecoObra);
    EXPECT_EQ(xml.find("<ConstrucaoCivil>"), std::string::npos);
    const std::vector<std::string> decl = FilhosSigCorp(xml, "InfDeclaracaoPrestacaoServico");
    ASSERT_FALSE(decl.empty());
    EXPECT_EQ(decl.back(), "IBSCBS");
    EXPECT_EQ(FilhosSigCorp(xml, "Servico"),
              (std::vector<std::string>{"Valores", "IssRetido", "PisRetido", "CofinsRetido", "CsllRetido", "ResponsavelRetencao",
                                        "ItemListaServico", "CodigoCnae", "CodigoTributacaoMunicipio", "CodigoNbs",
                                        "Discriminacao", "CodigoMunicipio", "CodigoPais", "ExigibilidadeISS",
                                        "MunicipioIncidencia", "NumeroProcesso", "cNBS"}));
    EXPECT_NE(xml.find("<Discriminacao>Suporte tecnico;Dezembro</Discriminacao>"), std::string::npos);
    EXPECT_NE(xml.find("<TomadorServico>"), std::string::npos);
  }
}

// The 2.04 reader: the key beside "InfNfse", the NBS code only from "cNBS", "Obra" and its address.
TEST_F(SigCorpNaPrefeitura, ReaderOf204) {
  const auto nfse = [](const std::string& servico, const std::string& chave) {
    return "<CompNfse><Nfse versao=\"2.04\"><InfNfse><Numero>77</Numero><ChaveAcesso>DENTRO</ChaveAcesso>"
           "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Servico><Valores><ValorServicos>100.00"
           "</ValorServicos></Valores><IssRetido>2</IssRetido>" + servico +
           "<Discriminacao>x</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio></Servico>"
           "<Obra><CodigoObra>OB-7</CodigoObra></Obra><EnderecoObra><Logradouro>Rua A</Logradouro><Bairro>B"
           "</Bairro><Cep>01001000</Cep></EnderecoObra><IBSCBS><cLocalidadeIncid>3550308</cLocalidadeIncid>"
           "<xLocalidadeIncid>Sao Paulo</xLocalidadeIncid></IBSCBS></InfDeclaracaoPrestacaoServico>"
           "</DeclaracaoPrestacaoServico></InfNfse>" + chave + "</Nfse></CompNfse>";
  };
  const struct {
    const char* nome;
    std::string xml;
    std::string nbs, chave;
    TnfseSimNao pis;
  } casos[] = {
      {"without cNBS", nfse("<CodigoNbs>115021000</CodigoNbs>", "<ChaveAcesso>K1</ChaveAcesso>"), "", "K1",
       TnfseSimNao::snNao},
      {"with cNBS", nfse("<PisRetido>1</PisRetido><CodigoNbs>1</CodigoNbs><cNBS>115029000</cNBS>", ""), "115029000",
       "", TnfseSimNao::snSim},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Preparar("2.04");
    ASSERT_TRUE(pn->NotasFiscais().LoadFromString(c.xml));
    const TNFSe& n = pn->NotasFiscais().Items(0)->NFSe();
    EXPECT_EQ(n.Numero, "77");
    EXPECT_EQ(n.Servico.CodigoNBS, c.nbs);
    EXPECT_EQ(n.ChaveAcesso, c.chave);
    EXPECT_EQ(n.Servico.Valores.RetidoPis, c.pis);
    EXPECT_EQ(n.ConstrucaoCivil.CodigoObra, "OB-7");
    EXPECT_EQ(n.ConstrucaoCivil.Endereco.Endereco, "Rua A");
    EXPECT_EQ(n.ConstrucaoCivil.Endereco.CEP, "01001000");
    EXPECT_EQ(n.infNFSe.IBSCBS.cLocalidadeIncid, 3550308);
  }
}

// ---- DANFSE ------------------------------------------------------------------------------------------

// GET on the address + "/danfse/<key>" (2.04 only); a reply that starts with the PDF signature is
// saved byte for byte (never entity-decoded); anything else saves nothing; a key that is not
// letters and digits is refused before anything is sent.
TEST_F(SigCorpNaPrefeitura, Danfse) {
  const std::string pdf = "%PDF-1.4\n1 0 obj << /T (A &amp; B) >> endobj\n\xC3\xA7\n%%EOF\n";
  const std::string x214 = "Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado.";
  const struct {
    const char* nome;
    std::string chave, corpo;
    bool salvo;
    Mensagens erros;
  } casos[] = {
      {"pdf", "ABC123", pdf, true, {}},
      {"not found", "ABC124", "{\"type\":\"x\",\"title\":\"Not Found\",\"status\":404}", false, {{"X214", x214}}},
      {"errors", "ABC125", "{\"erros\":[{\"codigo\":\"E12\",\"descricao\":\"Chave invalida\"}]}", false,
       {{"E12", "Chave invalida"}}},
      {"json without errors", "ABC126", "{\"situacao\":\"ok\"}", false, {{"X214", x214}}},
      {"text quoting a pdf", "ABC127", "Arquivo %PDF- indisponivel", false, {{"X214", x214}}},
      {"key leaving the folder", "a/../b", "", false, {{"X118", "Chave da NFSe não informada."}}},
      {"no key", "", "", false, {{"X118", "Chave da NFSe não informada."}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Preparar("2.04");
    cidade.Servico.server().ClearRequests();
    const std::string corpo = c.corpo;
    cidade.Servico.server().Route("/sigcorp/danfse/*", [corpo](const RecordedRequest&) {
      return orvo::testing::RespostaCrua(corpo.rfind("%PDF", 0) == 0 ? "application/pdf" : "application/json", corpo);
    });
    pn->ObterDANFSE(c.chave);
    const TNFSeObterDANFSEResponse& r = pn->WebService().ObterDANFSE();
    EXPECT_EQ(ListaSigCorp(r.Erros), c.erros);
    EXPECT_EQ(r.Sucesso, c.salvo);
    const fs::path arquivo = fs::path(pn->Configuracoes().Arquivos().GetPathNFSe()) / (c.chave + "-nfse.pdf");
    if (c.erros.size() == 1 && c.erros[0].first == "X118") {
      EXPECT_TRUE(cidade.NadaRecebido());
      continue;
    }
    ASSERT_FALSE(cidade.NadaRecebido());
    EXPECT_EQ(Ultimo().method, "GET");
    EXPECT_EQ(Ultimo().target, "/sigcorp/danfse/" + c.chave);
    EXPECT_EQ(orvo::testing::LinhaDeCabecalho(Ultimo(), "SOAPAction"), std::nullopt);
    EXPECT_EQ(fs::exists(arquivo), c.salvo) << arquivo;
    if (c.salvo) {
      EXPECT_EQ(LerArquivoSigCorp(arquivo), pdf);
    }
  }
}

// 2.03 offers no DANFSE.
TEST_F(SigCorpNaPrefeitura, Version203OffersNoDanfse) {
  Preparar("2.03");
  EXPECT_FALSE(Provedor().ConfigGeral().ServicosDisponibilizados.ObterDANFSE);
  EXPECT_TRUE(Provedor().ConfigSchemas().Validar);
  Preparar("2.04");
  EXPECT_TRUE(Provedor().ConfigGeral().ServicosDisponibilizados.ObterDANFSE);
  EXPECT_FALSE(Provedor().ConfigSchemas().Validar);
}

}  // namespace sigcorp
}  // namespace
}  // namespace orvo::nfse::teste
