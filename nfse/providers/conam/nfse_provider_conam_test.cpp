// Conam against a Conam city on the loopback service (SOAP 1.1, the plain TLS port): the batch with
// its period, taxation and totals as the city checks them, the batch's situation and notes, the
// print link (the message escaped both ways) and the cancellation; the checks that send nothing,
// the service's messages, the login escaped on the wire and masked in the saved copies.
#include "nfse/providers/conam/nfse_provider_conam.h"
#include "nfse/providers/conam/cidade_conam_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_math.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace conamprovedor {

using Mensagens = std::vector<std::pair<std::string, std::string>>;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

const std::string kUsuario = "loja<1>";
const std::string kSenha = "s&nha<7>";
const std::string kSenhaEscapada = "s&amp;nha&lt;7&gt;";

std::string Caminho(const std::string& chave) { return "/conam/" + chave; }

// A note of a company of Bebedouro to a company taker, issued on the given day.
void PreencherNotaConam(TNFSe& n, const std::string& ARps, rtl::TDateTime AEmissao, double AValor) {
  n.IdentificacaoRps.Numero = ARps;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = n.DataEmissaoRps = AEmissao;
  n.Prestador.Endereco.xMunicipio = "Bebedouro";
  n.Prestador.Endereco.UF = "SP";
  n.Servico.ItemListaServico = "0107";
  n.Servico.Discriminacao = "Suporte";
  n.Servico.ExigibilidadeISS = TnfseExigibilidadeISS::exiExigivel;
  n.Servico.Endereco.CodigoPais = 1058;
  TValores& v = n.Servico.Valores;
  v.ValorServicos = v.BaseCalculo = AValor;
  v.Aliquota = 2;
  v.ValorIss = std::round(AValor * 2) / 100;
  v.AliquotaPis = 0.65;
  v.ValorPis = std::round(AValor * 0.65) / 100;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12.345.678/0001-95";
  n.Tomador.RazaoSocial = "Cliente";
  n.Tomador.Endereco.CodigoPais = 1058;
  n.IBSCBS.dest.xNome = "Destino";
  n.IBSCBS.dest.CNPJCPF = "12345678909";
  n.IBSCBS.dest.ender.endNac.CEP = "14700000";
}

// The NFS-e record the city returns for an RPS.
std::string Reg20ItemDaCidade(const std::string& ANumero, const std::string& ARps, const std::string& ADtEmiRps) {
  return "<Reg20Item><NumNf>" + ANumero + "</NumNf><SerNf>E</SerNf><SitNf>1</SitNf><DtEmi>22/08/2023</DtEmi>" +
         ADtEmiRps + "<NumRps>" + ARps + "</NumRps><SerRps>A</SerRps><CodVernf>V" + ANumero +
         "</CodVernf><VlNFS>100,00</VlNFS><VlIss>2,00</VlIss><VlIssRet>0,00</VlIssRet></Reg20Item>";
}

class ConamNaPrefeitura : public ::testing::Test {
 protected:
  void SetUp() override {
    TabelaMunicipal t;
    t.provedor = "Conam";
    t.versao = "2.00";
    t.codigoIBGE = "3506102";
    t.nome = "Bebedouro";
    for (const char* chave : {"Recepcionar", "ConsultarSituacao", "ConsultarLote", "ConsultarLinkNFSe", "CancelarNFSe"}) {
      t.homologacao[chave] = cidade.UrlSemCertificado(Caminho(chave));
      t.producao[chave] = cidade.UrlSemCertificado(Caminho(chave));
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    TEmitenteConfNFSe& e = nfse.Configuracoes().Geral().Emitente;
    e.WSUser = kUsuario;
    e.WSSenha = kSenha;
    nfse.Configuracoes().WebServices().Salvar = true;  // the envelopes too
  }
  TOrvoNFSeProviderConam& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeProviderConam*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no Conam provider");
    return *p;
  }
  // The operation as the city serves it: "nfe:<element>" bound to "NFe" on the envelope, the
  // message as elements inside it (escaped in "Xml_entrada" for the link), the answer inside the
  // response element; a message the city does not accept is answered with its refusal.
  void Oferecer(const std::string& chave, const std::string& operacao, const std::string& raizPedido,
                const std::string& raizResposta, std::function<std::string(const dfe::TOrvoXmlNode*)> responder) {
    const bool link = operacao == "IMPRESSAOLINKNFSE";
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = "nfe:ws_nfe." + operacao;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kConamNameSpace;
    op.carregador = link ? Carregador{"Xml_entrada", Embalagem::Escapado, ""} : Carregador{"", Embalagem::Elementos, ""};
    op.elementoResposta = "ws_nfe." + operacao + "Response";
    op.declaracaoResposta = std::string("xmlns=\"") + kConamNameSpace + "\"";
    op.elementoResultado = link ? "Xml_saida" : "";
    cidade.Oferecer(
        op,
        {[=](const std::string& mensagem) {
          dfe::TOrvoXmlDocument documento;
          const std::string motivo = ConferirMensagemConam(mensagem, raizPedido, kUsuario, kSenha, documento);
          if (!motivo.empty()) return RecusaConam(raizResposta, "E1", motivo);
          return responder(documento.Root());
        }},
        link ? Carga::Escapada : Carga::Inline);
  }
  void OferecerEnvio(std::function<std::string(const dfe::TOrvoXmlNode*)> responder = {}) {
    Oferecer("Recepcionar", "PROCESSARPS", "Sdt_processarpsin", "Sdt_processarpsout",
             [responder](const dfe::TOrvoXmlNode* raiz) {
               const std::string motivo = ConferirLoteConam(raiz);
               if (!motivo.empty()) return RecusaConam("Sdt_processarpsout", "E2", motivo);
               if (responder) return responder(raiz);
               return std::string("<Sdt_processarpsout><Protocolo>2023-0815</Protocolo><Messages><Message>"
                                  "<Id>OK</Id><Description>Processado</Description></Message></Messages>"
                                  "</Sdt_processarpsout>");
             });
  }
  void Emitir(const std::vector<std::pair<rtl::TDateTime, double>>& ANotas,
              std::function<void(TNFSe&, size_t)> AAjustar = {}) {
    nfse.NotasFiscais().Clear();
    for (size_t i = 0; i < ANotas.size(); ++i) {
      TNFSe& n = nfse.NotasFiscais().New()->NFSe();
      PreencherNotaConam(n, std::to_string(i + 1), ANotas[i].first, ANotas[i].second);
      if (AAjustar) AAjustar(n, i);
    }
    nfse.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
  }
  std::string UltimaMensagem(const std::string& chave) {
    const auto m = cidade.Mensagens(Caminho(chave));
    return m.empty() ? "" : m.back();
  }
  TInfCancelamento Cancelamento() {
    TInfCancelamento inf;
    inf.NumeroNFSe = "901";
    inf.SerieNFSe = "E";
    inf.NumeroRps = 15;
    inf.SerieRps = "A";
    inf.ValorNFSe = 42.75;
    inf.MotCancelamento = "Erro <&> de digitacao";
    return inf;
  }
  TInfConsultaLinkNFSe ConsultaLink() {
    TInfConsultaLinkNFSe inf;
    inf.Competencia = rtl::EncodeDate(2023, 8, 1);
    inf.NumeroNFSe = "901";
    inf.SerieNFSe = "E";
    inf.NumeroRps = 15;
    inf.SerieRps = "A";
    return inf;
  }
  std::vector<std::string> Salvos(const std::string& trecho) { return ArquivosSalvos(pasta.path(), trecho); }
  // No saved file holds the password, plain, escaped once or escaped twice.
  void SenhaEmNenhumArquivo() {
    for (const auto& e : std::filesystem::recursive_directory_iterator(pasta.path())) {
      if (!e.is_regular_file()) continue;
      const std::string conteudo = orvo::testing::ReadFileBytes(e.path());
      for (const char* forma : {"s&nha<7>", "s&amp;nha&lt;7", "s&amp;amp;nha&amp;lt;7"})
        EXPECT_EQ(conteudo.find(forma), std::string::npos) << e.path() << " holds " << forma;
    }
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

TEST_F(ConamNaPrefeitura, TheProvidersSettingsAndServices) {
  const TConfigGeral& g = Provedor().ConfigGeral();
  EXPECT_EQ(g.Identificador, "");
  EXPECT_EQ(g.QuebradeLinha, "\\\\");
  EXPECT_FALSE(g.UseCertificateHTTP);
  EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meLoteAssincrono);
  EXPECT_FALSE(g.Autenticacao.RequerCertificado);
  EXPECT_TRUE(g.Autenticacao.RequerLogin);
  const TOrvoNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  EXPECT_TRUE(s.EnviarLoteAssincrono);
  EXPECT_TRUE(s.ConsultarSituacao);
  EXPECT_TRUE(s.ConsultarLote);
  EXPECT_TRUE(s.ConsultarLinkNfse);
  EXPECT_TRUE(s.CancelarNfse);
  // The city has no query of an NFS-e by its RPS: it is not offered.
  EXPECT_FALSE(s.ConsultarRps);
  EXPECT_FALSE(s.EnviarLoteSincrono);
  EXPECT_FALSE(s.EnviarUnitario);
  EXPECT_FALSE(Provedor().ConfigSchemas().Validar);
  EXPECT_EQ(Provedor().ConfigMsgDados().LoteRps.xmlns, "");

  const std::pair<const char*, const char*> situacoes[] = {
      {"1", "Aguardando Processamento"},    {"2", "Em Processamento"},
      {"3", "Lote Processado com Erro"},    {"4", "Lote Processado com Aviso"},
      {"5", "Lote Processado com Sucesso"},
  };
  for (const auto& [codigo, descricao] : situacoes) {
    bool ok = false;
    const TSituacaoLoteRps s = Provedor().StrToSituacaoLoteRps(ok, codigo);
    EXPECT_TRUE(ok) << codigo;
    EXPECT_EQ(Provedor().SituacaoLoteRpsToStr(s), codigo);
    EXPECT_EQ(Provedor().SituacaoLoteRpsToDescr(s), descricao);
  }
  bool ok = true;
  EXPECT_EQ(Provedor().StrToSituacaoLoteRps(ok, "9"), TSituacaoLoteRps::sLoteNaoProcessado);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Provedor().SituacaoLoteRpsToStr(TSituacaoLoteRps::sLoteValidado), "");
}

// Three notes out of date order: the period from the earliest to the latest issue date, the
// totals the city checks, the protocol read, the login escaped on the wire and masked in the copies.
TEST_F(ConamNaPrefeitura, ABatchOfThreeNotesIsAccepted) {
  OferecerEnvio();
  Emitir({{rtl::EncodeDate(2023, 8, 22), 500}, {rtl::EncodeDate(2023, 8, 5), 450.5}, {rtl::EncodeDate(2023, 8, 30), 37.1}});
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "2023-0815");

  const std::string msg = UltimaMensagem("Recepcionar");
  EXPECT_EQ(msg.rfind("<Sdt_processarpsin><Login><CodigoUsuario>loja&lt;1&gt;</CodigoUsuario><CodigoContribuinte>" +
                          kSenhaEscapada + "</CodigoContribuinte></Login><SDTRPS><Ano>2023</Ano><Mes>08</Mes><CPFCNPJ>",
                      0),
            0u)
      << msg;
  EXPECT_NE(msg.find("<DTIni>05/08/2023</DTIni><DTFin>30/08/2023</DTFin><TipoTrib>1</TipoTrib><Versao>4.00</Versao>"
                     "<Reg20><Reg20Item><TipoNFS>RPS</TipoNFS><NumRps>1</NumRps>"),
            std::string::npos)
      << msg;
  // 500 + 450.5 + 37.1 = 987.6; ISS 10 + 9.01 + 0.74; PIS 3.25 + 2.93 + 0.24 in three Reg30 items;
  // three recipients in three Reg50 items.
  EXPECT_NE(msg.find("<Reg90><QtdRegNormal>3</QtdRegNormal><ValorNFS>987,60</ValorNFS><ValorISS>19,75</ValorISS>"
                     "<ValorDed>,00</ValorDed><ValorIssRetTom>,00</ValorIssRetTom><QtdReg30>3</QtdReg30>"
                     "<ValorTributos>6,42</ValorTributos><QtdReg40>0</QtdReg40><QtdReg50>3</QtdReg50></Reg90>"
                     "</SDTRPS></Sdt_processarpsin>"),
            std::string::npos)
      << msg;

  const auto pedidos = cidade.Pedidos(Caminho("Recepcionar"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction.value_or(""), "NFeaction/AWS_NFE.PROCESSARPS");
  EXPECT_EQ(pedidos[0].sujeitoCertificado, "");
  EXPECT_NE(pedidos[0].contentType.find("text/xml"), std::string::npos);

  // The saved copies of the request show the password masked; the notes' RPS files are saved.
  SenhaEmNenhumArquivo();
  std::set<std::string> comLogin;
  for (const auto& e : std::filesystem::recursive_directory_iterator(pasta.path()))
    if (e.is_regular_file() && orvo::testing::ReadFileBytes(e.path()).find(
                                   "<CodigoContribuinte>********</CodigoContribuinte>") != std::string::npos)
      comLogin.insert(e.path().filename().string());
  EXPECT_TRUE(comLogin.count("1-env-lot.xml") && comLogin.count("1-env-lot-soap.xml")) << comLogin.size();
}

// The amounts of the totals record: two decimals, a decimal comma, nothing before it below 1.
TEST_F(ConamNaPrefeitura, TheTotalsAmounts) {
  struct Caso {
    std::vector<double> valores;
    const char* valorNFS;
  };
  const Caso casos[] = {
      {{0, 0}, "<ValorNFS>,00</ValorNFS><ValorISS>,00</ValorISS><ValorDed>,00</ValorDed>"},
      {{500, 487.6}, "<ValorNFS>987,60</ValorNFS>"},
      {{0.5}, "<ValorNFS>,50</ValorNFS><ValorISS>,01</ValorISS>"},
      {{1234.5}, "<ValorNFS>1234,50</ValorNFS>"},
  };
  OferecerEnvio();
  for (const Caso& c : casos) {
    std::vector<std::pair<rtl::TDateTime, double>> notas;
    for (double v : c.valores) notas.emplace_back(rtl::EncodeDate(2023, 8, 22), v);
    Emitir(notas);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{}) << c.valorNFS;
    EXPECT_NE(UltimaMensagem("Recepcionar").find(c.valorNFS), std::string::npos) << UltimaMensagem("Recepcionar");
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ValorConam(0), ",00");
}

// The taxation block is the first note's, whatever the others say.
TEST_F(ConamNaPrefeitura, TheTaxationOfTheFirstNote) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> primeira;
    std::string bloco;  // between DTFin and Versao
  };
  const Caso casos[] = {
      {"an optant of the Simples Nacional",
       [](TNFSe& n) {
         n.OptanteSimplesNacional = TnfseSimNao::snSim;
         n.DataOptanteSimplesNacional = rtl::EncodeDate(2020, 1, 2);
         n.Servico.Valores.Aliquota = 2.5;
         n.RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisMunicipalpeloSN;
         n.Servico.Valores.tribMun.nProcesso = "P<1>";
       },
       "<TipoTrib>4</TipoTrib><DtAdeSN>02/01/2020</DtAdeSN><AlqIssSN_IP>2,50</AlqIssSN_IP><RegApTribSN>" +
           RegimeApuracaoSNParaStr(TRegimeApuracaoSN::raFederaisMunicipalpeloSN) + "</RegApTribSN><TribTpSusp>" +
           tpSuspParaStr(TtpSusp::tsNenhum) + "</TribTpSusp><TribProcSusp>P&lt;1&gt;</TribProcSusp>"},
      {"a fixed ISS outside the Simples Nacional",
       [](TNFSe& n) { n.Servico.ExigibilidadeISS = TnfseExigibilidadeISS::exiISSFixo; }, ""},
      {"exempt", [](TNFSe& n) { n.Servico.ExigibilidadeISS = TnfseExigibilidadeISS::exiIsencao; },
       "<TipoTrib>2</TipoTrib>"},
      {"suspended by a court", [](TNFSe& n) { n.Servico.ExigibilidadeISS = TnfseExigibilidadeISS::exiSuspensaDecisaoJudicial; },
       "<TipoTrib>3</TipoTrib>"},
      {"an export", [](TNFSe& n) { n.Servico.ExigibilidadeISS = TnfseExigibilidadeISS::exiExportacao; },
       "<TipoTrib>5</TipoTrib>"},
  };
  OferecerEnvio();
  for (const Caso& c : casos) {
    Emitir({{rtl::EncodeDate(2023, 8, 22), 100}, {rtl::EncodeDate(2023, 8, 23), 100}}, [&](TNFSe& n, size_t i) {
      if (i == 0) {
        c.primeira(n);
      } else {  // the second note is an optant under another regime: never looked at
        n.OptanteSimplesNacional = TnfseSimNao::snSim;
        n.Servico.Valores.Aliquota = 4;
      }
    });
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{}) << c.nome;
    const std::string msg = UltimaMensagem("Recepcionar");
    EXPECT_NE(msg.find("<DTFin>23/08/2023</DTFin>" + c.bloco + "<Versao>4.00</Versao>"), std::string::npos)
        << c.nome << "\n" << msg.substr(0, 500);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// Without the user or the password no request is built, the user's check first.
TEST_F(ConamNaPrefeitura, TheLoginIsCheckedBeforeAnythingIsSent) {
  struct Caso {
    const char* usuario;
    const char* senha;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"", "", {{"X119", "Emitente.WSUser não informado."}}},
      {"", "x", {{"X119", "Emitente.WSUser não informado."}}},
      {"loja", "", {{"X120", "Emitente.WSSenha não informada."}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string("user \"") + c.usuario + "\", password \"" + c.senha + "\"");
    TEmitenteConfNFSe& e = nfse.Configuracoes().Geral().Emitente;
    e.WSUser = c.usuario;
    e.WSSenha = c.senha;
    Emitir({{rtl::EncodeDate(2023, 8, 22), 100}});
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), c.erros);
    nfse.ConsultarSituacao("2023-0815");
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaSituacao()), c.erros);
    nfse.ConsultarLoteRps("2023-0815");
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaLoteRps()), c.erros);
    nfse.ConsultarLinkNFSe(ConsultaLink());
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaLinkNFSe()), c.erros);
    TInfCancelamento inf = Cancelamento();
    nfse.CancelarNFSe(inf);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), c.erros);
  }
  EXPECT_TRUE(cidade.NadaRecebido());
}

// Each request's own checks come first, the first failing one alone; nothing is sent.
TEST_F(ConamNaPrefeitura, IncompleteRequestsSendNothing) {
  nfse.ConsultarSituacao("");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaSituacao()),
            (Mensagens{{"X101", "Número do Protocolo não informado."}}));
  nfse.ConsultarLoteRps("");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaLoteRps()),
            (Mensagens{{"X101", "Número do Protocolo não informado."}}));
  nfse.NotasFiscais().Clear();
  nfse.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), (Mensagens{{"X002", "Nenhum RPS adicionado ao componente."}}));
  Provedor().ConfigGeral().NumMaxRpsEnviar = 2;
  Emitir({{rtl::EncodeDate(2023, 8, 22), 1}, {rtl::EncodeDate(2023, 8, 22), 2}, {rtl::EncodeDate(2023, 8, 22), 3}});
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()),
            (Mensagens{{"X003", "Conjunto de RPS transmitidos (máximo de 2 RPS) excedido. Quantidade atual: 3"}}));
  nfse.Configuracoes().Geral().Emitente.WSSenha.clear();  // the request's own check still comes first

  struct CasoLink {
    std::function<void(TInfConsultaLinkNFSe&)> ajustar;
    Mensagens erros;
  };
  const CasoLink link[] = {
      {[](TInfConsultaLinkNFSe& i) { i = TInfConsultaLinkNFSe{}; }, {{"X131", "Data de Competencia não informada."}}},
      {[](TInfConsultaLinkNFSe& i) { i.NumeroNFSe.clear(); }, {{"X108", "Número da NFSe não informado."}}},
      {[](TInfConsultaLinkNFSe& i) { i.SerieNFSe.clear(); }, {{"X112", "Série da NFSe não informada."}}},
      {[](TInfConsultaLinkNFSe& i) { i.NumeroRps = 0; }, {{"X102", "Número do RPS/DPS não informado."}}},
      {[](TInfConsultaLinkNFSe& i) { i.SerieRps.clear(); }, {{"X103", "Série do Rps não informada."}}},
  };
  for (const CasoLink& c : link) {
    TInfConsultaLinkNFSe inf = ConsultaLink();
    c.ajustar(inf);
    nfse.ConsultarLinkNFSe(inf);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaLinkNFSe()), c.erros);
  }
  struct CasoCancelamento {
    std::function<void(TInfCancelamento&)> ajustar;
    Mensagens erros;
  };
  const CasoCancelamento cancelamentos[] = {
      {[](TInfCancelamento& i) { i.NumeroNFSe.clear(); }, {{"X108", "Número da NFSe não informado."}}},
      {[](TInfCancelamento& i) { i.SerieNFSe.clear(); }, {{"X112", "Série da NFSe não informada."}}},
      {[](TInfCancelamento& i) { i.NumeroRps = 0; }, {{"X102", "Número do RPS/DPS não informado."}}},
      {[](TInfCancelamento& i) { i.SerieRps.clear(); }, {{"X103", "Série do Rps não informada."}}},
      {[](TInfCancelamento& i) { i.ValorNFSe = 0; }, {{"X113", "Valor da NFSe não informado."}}},
      {[](TInfCancelamento& i) { i.MotCancelamento.clear(); }, {{"X110", "Motivo do Cancelamento não informado."}}},
  };
  for (const CasoCancelamento& c : cancelamentos) {
    TInfCancelamento inf = Cancelamento();
    c.ajustar(inf);
    nfse.CancelarNFSe(inf);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), c.erros);
  }
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The service's messages: "OK" and "EXITO" say nothing, "Arquivo Aceito" is an alert, any other
// code an error.
TEST_F(ConamNaPrefeitura, TheServicesMessages) {
  OferecerEnvio([](const dfe::TOrvoXmlNode*) {
    return std::string(
        "<Sdt_processarpsout><Protocolo></Protocolo><Messages>"
        "<Message><Id>OK</Id><Description>ok</Description></Message>"
        "<Message><Id>EXITO</Id><Description>exito</Description></Message>"
        "<Message><Id>Arquivo Aceito</Id><Description>Arquivo em fila</Description></Message>"
        "<Message><Id>E402</Id><Description>RPS ja informado</Description></Message>"
        "</Messages></Sdt_processarpsout>");
  });
  Emitir({{rtl::EncodeDate(2023, 8, 22), 100}});
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), (Mensagens{{"E402", "RPS ja informado"}}));
  ASSERT_EQ(r.Alertas.Count(), 1);
  EXPECT_EQ(r.Alertas[0]->Codigo, "Arquivo Aceito");
  EXPECT_EQ(r.Alertas[0]->Descricao, "Arquivo em fila");
  EXPECT_FALSE(r.Sucesso);
}

// The city refuses a batch whose login it does not know: its message reaches the caller.
TEST_F(ConamNaPrefeitura, AWrongLoginIsRefusedByTheCity) {
  OferecerEnvio();
  nfse.Configuracoes().Geral().Emitente.WSSenha = "outra";
  Emitir({{rtl::EncodeDate(2023, 8, 22), 100}});
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), (Mensagens{{"E1", "login refused"}}));
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "");
}

TEST_F(ConamNaPrefeitura, TheBatchSituation) {
  Oferecer("ConsultarSituacao", "CONSULTAPROTOCOLO", "Sdt_consultaprotocoloin", "Sdt_consultaprotocoloout",
           [](const dfe::TOrvoXmlNode* raiz) {
             if (Texto(raiz, "Protocolo") != "2023-0815") return RecusaConam("Sdt_consultaprotocoloout", "E3", "protocolo");
             return std::string("<Sdt_consultaprotocoloout><PrtCSerRps>2023-0815</PrtCSerRps><PrtXSts>5</PrtXSts>"
                                "<Messages><Message><Id>OK</Id></Message></Messages></Sdt_consultaprotocoloout>");
           });
  nfse.ConsultarSituacao("2023-0815");
  const TNFSeConsultaSituacaoResponse& r = nfse.WebService().ConsultaSituacao();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "2023-0815");
  EXPECT_EQ(r.Situacao, "5");
  EXPECT_EQ(r.DescSituacao, "Lote Processado com Sucesso");
  EXPECT_EQ(UltimaMensagem("ConsultarSituacao"),
            "<Sdt_consultaprotocoloin><Protocolo>2023-0815</Protocolo><Login><CodigoUsuario>loja&lt;1&gt;"
            "</CodigoUsuario><CodigoContribuinte>" + kSenhaEscapada + "</CodigoContribuinte></Login>"
            "</Sdt_consultaprotocoloin>");
  const auto pedidos = cidade.Pedidos(Caminho("ConsultarSituacao"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction.value_or(""), "NFeaction/AWS_NFE.CONSULTAPROTOCOLO");
}

// The batch's notes: each record stored in the note of its RPS (or a new one) and saved.
TEST_F(ConamNaPrefeitura, TheBatchsNotesAreStoredAndSaved) {
  struct Caso {
    const char* nome;
    std::string resposta;
    Mensagens erros;
    std::vector<std::string> numeros;  // the notes read, in order
  };
  const Caso casos[] = {
      {"two notes",
       "<XML_Notas><Reg20>" + Reg20ItemDaCidade("901", "1", "<DtEmiRps>21/08/2023</DtEmiRps>") +
           Reg20ItemDaCidade("902", "7", "<DtEmiRps>21/08/2023</DtEmiRps>") + "</Reg20></XML_Notas>",
       {},
       {"901", "902"}},
      {"a record without its RPS date", "<XML_Notas><Reg20>" + Reg20ItemDaCidade("903", "1", "") + "</Reg20></XML_Notas>",
       {},
       {"903"}},
      {"XML_Notas without Reg20", "<XML_Notas/>", {{"X203", "Não foi retornado nenhuma NFSe."}}, {}},
      {"a record whose issue date is no date",
       "<XML_Notas><Reg20><Reg20Item><NumNf>904</NumNf><DtEmi>32/13/2023</DtEmi><NumRps>1</NumRps></Reg20Item>"
       "</Reg20></XML_Notas>",
       {{"X999", "Resposta do serviço ilegível: Campo <Reg20Item/DtEmi> com conteúdo inválido: \"32/13/2023\""}},
       {}},
      {"nothing at all", "", {}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string resposta = c.resposta;
    Oferecer("ConsultarLote", "CONSULTANOTASPROTOCOLO", "Sdt_consultanotasprotocoloin",
             "Sdt_consultanotasprotocoloout", [resposta](const dfe::TOrvoXmlNode* raiz) {
               if (Texto(raiz, "Protocolo") != "2023-0815")
                 return RecusaConam("Sdt_consultanotasprotocoloout", "E3", "protocolo");
               return "<Sdt_consultanotasprotocoloout>" + resposta + "</Sdt_consultanotasprotocoloout>";
             });
    nfse.NotasFiscais().Clear();
    PreencherNotaConam(nfse.NotasFiscais().New()->NFSe(), "1", rtl::EncodeDate(2023, 8, 21), 100);
    nfse.ConsultarLoteRps("2023-0815");
    const TNFSeConsultaLoteRpsResponse& r = nfse.WebService().ConsultaLoteRps();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    ASSERT_EQ(r.Resumos.Count(), static_cast<int>(c.numeros.size()));
    for (size_t i = 0; i < c.numeros.size(); ++i) {
      EXPECT_EQ(r.Resumos[static_cast<int>(i)]->NumeroNota, c.numeros[i]);
      EXPECT_EQ(r.Resumos[static_cast<int>(i)]->SerieNota, "E");
      EXPECT_EQ(r.Resumos[static_cast<int>(i)]->Situacao, StatusNFSeParaStr(TStatusNFSe::snNormal));
      EXPECT_EQ(r.Resumos[static_cast<int>(i)]->Data, rtl::EncodeDate(2023, 8, 22));
    }
    if (c.numeros.empty()) {
      // Nothing was stored as a new note.
      EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
      continue;
    }
    // The note of RPS 1 holds the first record; a record of an RPS the component lacks is a new note.
    ASSERT_EQ(nfse.NotasFiscais().Count(), static_cast<int>(c.numeros.size()));
    for (size_t i = 0; i < c.numeros.size(); ++i) {
      const TNotaFiscal& nota = *nfse.NotasFiscais().Items(static_cast<int>(i));
      EXPECT_EQ(nota.NFSe().Numero, c.numeros[i]);
      EXPECT_EQ(nota.NFSe().CodigoVerificacao, "V" + c.numeros[i]);
      EXPECT_EQ(foundation::TirarPrologoXml(nota.XmlNfse()).rfind("<Reg20><Reg20Item><NumNf>" + c.numeros[i] + "</NumNf>", 0), 0u)
          << nota.XmlNfse();
      EXPECT_TRUE(std::filesystem::exists(nota.NomeArq)) << nota.NomeArq;
      // What was saved reads back to its number.
      const TNFSe lida = NotaLidaPeloProvedor(nfse, orvo::testing::ReadFileBytes(nota.NomeArq));
      EXPECT_EQ(lida.Numero, c.numeros[i]);
    }
    EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().IdentificacaoRps.Numero, "1");
  }
}

TEST_F(ConamNaPrefeitura, ThePrintLink) {
  struct Caso {
    const char* nome;
    std::string resposta;
    Mensagens erros;
    std::string link;
  };
  const Caso casos[] = {
      {"the link",
       "<SDT_IMPRESSAO_OUT><Sucesso>true</Sucesso><Lista_Notas><Nota><LinkImpressao>"
       "https://bebedouro.test/nfse?n=901&amp;s=E</LinkImpressao></Nota></Lista_Notas></SDT_IMPRESSAO_OUT>",
       {},
       "https://bebedouro.test/nfse?n=901&s=E"},
      {"no note", "<SDT_IMPRESSAO_OUT><Sucesso>true</Sucesso><Lista_Notas/></SDT_IMPRESSAO_OUT>",
       {{"X203", "Não foi retornado nenhuma NFSe."}}, ""},
      {"a refusal",
       "<SDT_IMPRESSAO_OUT><Sucesso>false</Sucesso><Messages><Message><Id>E77</Id><Description>Nota inexistente"
       "</Description></Message></Messages></SDT_IMPRESSAO_OUT>",
       {{"E77", "Nota inexistente"}}, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string resposta = c.resposta;
    Oferecer("ConsultarLinkNFSe", "IMPRESSAOLINKNFSE", "SDT_IMPRESSAO_IN", "SDT_IMPRESSAO_OUT",
             [resposta](const dfe::TOrvoXmlNode*) { return resposta; });
    nfse.ConsultarLinkNFSe(ConsultaLink());
    const TNFSeConsultaLinkNFSeResponse& r = nfse.WebService().ConsultaLinkNFSe();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    EXPECT_EQ(r.Link, c.link);
  }
  // The message as the city reads it out of "Xml_entrada": the login with the layout version, the
  // competence month without a leading zero.
  EXPECT_EQ(UltimaMensagem("ConsultarLinkNFSe"),
            "<SDT_IMPRESSAO_IN><Login><CodigoUsuario>loja&lt;1&gt;</CodigoUsuario><CodigoContribuinte>" +
                kSenhaEscapada +
                "</CodigoContribuinte><Versao>4.00</Versao></Login><Nota><Competencia_Mes>8</Competencia_Mes>"
                "<Competencia_Ano>2023</Competencia_Ano><RPS_Serie>A</RPS_Serie><RPS_Numero>15</RPS_Numero>"
                "<Nota_Serie>E</Nota_Serie><Nota_Numero>901</Nota_Numero></Nota></SDT_IMPRESSAO_IN>");
  const auto pedidos = cidade.Pedidos(Caminho("ConsultarLinkNFSe"));
  ASSERT_FALSE(pedidos.empty());
  EXPECT_EQ(pedidos[0].soapAction.value_or(""), "NFeaction/AWS_NFE.IMPRESSAOLINKNFSE");
  ASSERT_FALSE(Salvos("-soap").empty());
  SenhaEmNenhumArquivo();
}

// The cancellation: its value with a decimal point, the reason escaped.
TEST_F(ConamNaPrefeitura, TheCancellation) {
  Oferecer("CancelarNFSe", "CANCELANOTAELETRONICA", "Sdt_cancelanfe", "Sdt_retornocancelanfe",
           [](const dfe::TOrvoXmlNode* raiz) {
             const dfe::TOrvoXmlNode* nota = Filho(raiz, "Nota");
             if (Texto(nota, "NumeroNota") != "901") return RecusaConam("Sdt_retornocancelanfe", "E5", "nota");
             return std::string("<Sdt_retornocancelanfe><PrtCSerRps>C-901</PrtCSerRps><Messages><Message><Id>EXITO"
                                "</Id><Description>Nota cancelada</Description></Message></Messages>"
                                "</Sdt_retornocancelanfe>");
           });
  TInfCancelamento inf = Cancelamento();
  nfse.CancelarNFSe(inf);
  const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "C-901");
  EXPECT_EQ(UltimaMensagem("CancelarNFSe"),
            "<Sdt_cancelanfe><Login><CodigoUsuario>loja&lt;1&gt;</CodigoUsuario><CodigoContribuinte>" +
                kSenhaEscapada +
                "</CodigoContribuinte></Login><Nota><SerieNota>E</SerieNota><NumeroNota>901</NumeroNota>"
                "<SerieRPS>A</SerieRPS><NumeroRps>15</NumeroRps><ValorNota>42.75</ValorNota>"
                "<MotivoCancelamento>Erro &lt;&amp;&gt; de digitacao</MotivoCancelamento>"
                "<PodeCancelarGuia>S</PodeCancelarGuia><ReaproveitaNumRPS>N</ReaproveitaNumRPS></Nota>"
                "</Sdt_cancelanfe>");
  const auto pedidos = cidade.Pedidos(Caminho("CancelarNFSe"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction.value_or(""), "NFeaction/AWS_NFE.CANCELANOTAELETRONICA");
}

// Replies that are no answer of the service, and answers that do not say the note was cancelled.
TEST_F(ConamNaPrefeitura, EmptyAndBrokenReplies) {
  struct Caso {
    const char* nome;
    std::string corpo;
    const char* codigo;
  };
  const Caso casos[] = {
      {"an empty body", "", "X201"},
      {"a text that is no XML", "<Sdt_retornocancelanfe><PrtCSerRps>", "X999"},
      {"a protocol without the city's success",
       "<Sdt_retornocancelanfe><PrtCSerRps>C-901</PrtCSerRps></Sdt_retornocancelanfe>", "X204"},
      {"an empty message list",
       "<Sdt_retornocancelanfe><PrtCSerRps>C-901</PrtCSerRps><Messages/></Sdt_retornocancelanfe>", "X204"},
      {"an HTML page", "<html><body><p>Servico indisponivel</p></body></html>", "X999"},
  };
  for (const Caso& c : casos) {
    cidade.ResponderCru(Caminho("CancelarNFSe"),
                        orvo::testing::CannedResponse{200, "OK", {"Content-Type: text/xml; charset=utf-8"}, c.corpo});
    TInfCancelamento inf = Cancelamento();
    nfse.CancelarNFSe(inf);
    const auto erros = ErrosDaResposta(nfse.WebService().CancelaNFSe());
    ASSERT_EQ(erros.size(), 1u) << c.nome;
    EXPECT_EQ(erros[0].first, c.codigo) << c.nome << ": " << erros[0].second;
    EXPECT_FALSE(nfse.WebService().CancelaNFSe().Sucesso) << c.nome;
  }
}

}  // namespace conamprovedor
}  // namespace
}  // namespace orvo::nfse::teste
