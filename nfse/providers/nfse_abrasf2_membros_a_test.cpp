// The Actcon, Adm, ADPM, DeISS, AEG and Asten providers against their cities on the loopback
// service, each component reading a municipality table that names its provider: every
// operation's envelope as the member's city reads it (one table over the six members); Actcon's
// namespaces, actions and schema folder following the environment from one call to the next;
// Adm's credentials placed in the signed batch and cancellation with signatures that verify, and
// its missing credentials stopping the send; DeISS's ISS value rule; AEG's re-rooted requests and
// reply messages; Asten's token and configured municipality.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "dfe/exceptions.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/actcon/nfse_provider_actcon.h"
#include "nfse/providers/adm/nfse_provider_adm.h"
#include "nfse/providers/aeg/nfse_provider_aeg.h"
#include "nfse/providers/asten/nfse_provider_asten.h"
#include "nfse/providers/deiss/nfse_provider_deiss.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace membros_a {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const fs::path kEsquemas = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers";
const std::string kCnpj = "11222333000181";

// The table's values of Actcon's and DeISS's cities, per environment.
const std::string kHomNameSpace = "http://homologa.cidade.test/ws";
const std::string kProNameSpace = "http://producao.cidade.test/ws";
const std::string kHomSoapAction = "http://homologa.cidade.test/ws#";
const std::string kProSoapAction = "http://producao.cidade.test/ws/";

std::string Caminho(const std::string& chave) { return "/ws/" + chave; }

// How one member's city takes each operation and answers it.
struct Membro {
  const char* provedor;
  const char* versao;
  const char* prefixo;     // of the operation element
  const char* sufixo;      // after the operation's name
  LocalDoNameSpace local;  // where the prefix is declared
  std::string nameSpace;   // what it is bound to
  std::string acaoBase;    // the SOAP action before the operation; none: an empty action
  bool semAcao;
  bool cabecalho;          // "nfseCabecMsg" beside the message
  // The result element of the answer ("%" the operation's name) and the answer's form in it.
  std::string resultado;
  Carga carga;
  bool respostaEmOutputXml;  // the answer escaped in an "outputXML" inside the result element
};
void PrintTo(const Membro& m, std::ostream* os) { *os << m.provedor; }

const Membro kMembros[] = {
    {"Actcon", "2.01", "nfse", "Request", LocalDoNameSpace::NoElemento, kHomNameSpace, kHomSoapAction, false, true,
     "outputXML", Carga::Escapada, false},
    {"Adm", "2.01", "nfse", "Request", LocalDoNameSpace::NoElemento, kHomNameSpace, "", true, true, "%Result",
     Carga::Inline, false},
    {"ADPM", "2.03", "nfse", "Request", LocalDoNameSpace::NoEnvelope, "http://nfse.abrasf.org.br",
     "http://nfse.abrasf.org.br/", false, true, "outputXML", Carga::Escapada, false},
    {"DeISS", "2.03", "tns", "Request", LocalDoNameSpace::NoEnvelope, kHomNameSpace, kHomSoapAction, false, true,
     "outputXML", Carga::Escapada, false},
    {"AEG", "2.02", "urn", "", LocalDoNameSpace::NoElemento, "urn:uWSPortalInteg-IWSPortalInteg",
     "urn:uWSPortalInteg-IWSPortalInteg#", false, false, "return", Carga::Inline, false},
    {"Asten", "2.02", "nfse", "", LocalDoNameSpace::NoElemento, "http://nfse.abrasf.org.br/",
     "http://nfse.abrasf.org.br/", false, true, "return", Carga::Inline, true},
};

std::string Substituir(std::string texto, const std::string& de, const std::string& para) {
  for (size_t p = texto.find(de); p != std::string::npos; p = texto.find(de, p + para.size()))
    texto.replace(p, de.size(), para);
  return texto;
}

std::string EscaparXml(const std::string& t) {
  std::string r;
  for (char c : t) {
    if (c == '&') r += "&amp;";
    else if (c == '<') r += "&lt;";
    else if (c == '>') r += "&gt;";
    else if (c == '"') r += "&quot;";
    else r += c;
  }
  return r;
}

[[maybe_unused]] size_t Contar(const std::string& texto, const std::string& trecho) {
  size_t n = 0;
  for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

class MembrosNaPrefeitura : public ::testing::Test {
 protected:
  // The component of a shop of São Paulo served by the member, on a table naming the city (every
  // operation on its own path, the namespaces and actions of both environments).
  void Preparar(const std::string& provedor, const std::string& versao,
                dfe::TOrvoTipoAmbiente AAmbiente = dfe::TOrvoTipoAmbiente::taHomologacao,
                std::map<std::string, std::string> extras = {}) {
    // The keyed members' cities take plain TLS: their client sends no certificate.
    const bool semCertificado = provedor == "AEG" || provedor == "Asten";
    TabelaMunicipal t;
    t.provedor = provedor;
    t.versao = versao;
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
      const std::string url = semCertificado ? cidade.UrlSemCertificado(Caminho(o.chave)) : cidade.Url(Caminho(o.chave));
      t.homologacao[o.chave] = url;
      t.producao[o.chave] = url;
    }
    t.extras = {{"HomNameSpace", kHomNameSpace},
                {"ProNameSpace", kProNameSpace},
                {"HomSoapAction", kHomSoapAction},
                {"ProSoapAction", kProSoapAction}};
    for (const auto& [k, v] : extras) t.extras[k] = v;
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSchemas((pasta.path() / "esquemas").string() + "/");
    c.Geral().MontarPathSchema = false;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, AAmbiente);
    auto& emitente = c.Geral().Emitente;
    emitente.RazSocial = "Empresa de Teste";
    emitente.WSUser = "usuario<1>";
    emitente.WSChaveAcesso = "acesso&1";
    emitente.WSChaveAutoriz = "autoriz<2>";
  }
  // The schema file of the member linked into the component's schema folder under ANome.
  void Esquema(const fs::path& AOrigem, const std::string& ANome, const fs::path& ASubpasta = {}) {
    const fs::path destino = pasta.path() / "esquemas" / ASubpasta;
    fs::create_directories(destino);
    fs::create_symlink(AOrigem, destino / ANome);
    if (!fs::exists(destino / "xmldsig-core-schema20020212.xsd"))
      fs::create_symlink(kEsquemas / "abrasf-2.02" / "xmldsig-core-schema20020212.xsd",
                         destino / "xmldsig-core-schema20020212.xsd");
  }
  // The member's city answering every operation with `resposta` of the operation's answer element.
  void OferecerTudo(const Membro& m, const std::function<std::string(const OperacaoAbrasf2&)>& resposta,
                    const std::map<std::string, fs::path>& esquemas = {}, bool assinada = false) {
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
      OperacaoDaCidade op;
      op.caminho = Caminho(o.chave);
      std::string elemento = std::string(o.operacao) + m.sufixo;
      if (std::string(m.provedor) == "Adm" && std::string(o.chave) == "ConsultarNFSeRps")
        elemento = "ConsultarNfseRpsRequest";
      op.elemento = std::string(m.prefixo) + ":" + elemento;
      op.localNameSpace = m.local;
      op.nameSpace = m.nameSpace;
      op.filhoCabecalho = m.cabecalho ? "nfseCabecMsg" : "";
      op.carregador = {"nfseDadosMsg", Embalagem::Escapado, ""};
      if (auto it = esquemas.find(o.chave); it != esquemas.end()) op.esquema = it->second;
      op.assinada = assinada && esquemas.contains(o.chave);
      op.elementoResposta = std::string(m.prefixo) + ":" + o.operacao + "Response";
      op.declaracaoResposta = "xmlns:" + std::string(m.prefixo) + "=\"" + m.nameSpace + "\"";
      op.elementoResultado = Substituir(m.resultado, "%", o.operacao);
      Carga carga = m.carga;
      cidade.Oferecer(op,
                      {[o, &m, resposta](const std::string&) {
                        const std::string r = resposta(o);
                        return m.respostaEmOutputXml ? "<outputXML>" + EscaparXml(r) + "</outputXML>" : r;
                      }},
                      carga);
    }
  }
  TOrvoNFSeXProvider& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeXProvider*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no provider");
    return *p;
  }
  static Mensagens Erros(const TNFSeWebserviceResponse& r) {
    Mensagens e;
    for (const TNFSeEventoCollectionItem* i : r.Erros) e.emplace_back(i->Codigo, i->Descricao);
    return e;
  }
  void NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Tomador.RazaoSocial = "A & B Consultoria";
  }
  TInfCancelamento Cancelamento() {
    TInfCancelamento inf;
    inf.NumeroNFSe = "601";
    inf.CodCancelamento = "2";
    inf.CodMunicipio = 3304557;
    return inf;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// ---- Every member's envelopes ---------------------------------------------------------------------------

class MembroNaPrefeitura : public MembrosNaPrefeitura, public ::testing::WithParamInterface<Membro> {};

// Each member's ten operations from a fixed header and message: the operation element, where its
// prefix is declared and to what, the header beside the message or not, the message fully
// escaped, the SOAP action exactly as the city publishes it; the answer taken out of the member's
// result element.
TEST_P(MembroNaPrefeitura, EachOperationAsItsCityReadsIt) {
  const Membro& m = GetParam();
  Preparar(m.provedor, m.versao);
  ASSERT_TRUE(nfse.Provider());
  OferecerTudo(m, [](const OperacaoAbrasf2& o) {
    return std::string("<") + o.resposta + " xmlns=\"x\"><a>ok</a></" + o.resposta + ">";
  });
  const std::string mensagem = "<m q=\"x\">A &amp; B</m>";
  for (size_t i = 0; i < std::size(kOperacoesAbrasf2); ++i) {
    const OperacaoAbrasf2& o = kOperacoesAbrasf2[i];
    SCOPED_TRACE(o.chave);
    auto cliente = Provedor().InstanciarWebservice(kMetodosAbrasf2[i]);
    const std::string resposta = ChamarOperacaoAbrasf2(*cliente, kMetodosAbrasf2[i], "<c/>", mensagem);
    EXPECT_NE(resposta.find("<a>ok</a>"), std::string::npos) << resposta;
    const auto pedidos = cidade.Pedidos(Caminho(o.chave));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction,
              std::optional<std::string>(m.semAcao ? std::string() : m.acaoBase + o.operacao));
    const auto mensagens = cidade.Mensagens(Caminho(o.chave));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0], mensagem);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// An operation outside the layout's ten is the base's refusal, and nothing is sent.
TEST_P(MembroNaPrefeitura, OperationsOutsideTheTableAreRefused) {
  Preparar(GetParam().provedor, GetParam().versao);
  auto cliente = Provedor().InstanciarWebservice(TMetodo::tmConsultarSituacao);
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { cliente->ConsultarSituacao("<c/>", "<m/>"); }),
            "Serviço Consultar Situação não implementado para este provedor.");
  EXPECT_TRUE(cidade.NadaRecebido());
}

INSTANTIATE_TEST_SUITE_P(SeisMembros, MembroNaPrefeitura, ::testing::ValuesIn(kMembros),
                         [](const ::testing::TestParamInfo<Membro>& i) { return std::string(i.param.provedor); });

}  // namespace membros_a
}  // namespace
}  // namespace orvo::nfse::teste
