// The built-in NF-e/NFC-e service list against the addresses the tax services publish, every
// entry of it: each service of each state and shared environment, both environments, is
// looked up as the components look it up (endpoint, version, service namespace and SOAP
// action, following "Usar"), and every key the list holds must be one the authorities
// publish for that section. A published address that changes, or a list entry that drifts,
// fails here with the section and the service in the message.
//
// Sources (the shared endpoint data): the NF-e and NFC-e web-service lists per authorizer,
// the map of each state to its authorizer, the NFC-e consultation pages per state; where the
// NF-e list leaves an address empty or disagrees with the list scraped from the national
// portal, the portal's address is the published one.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <tuple>

#include "dfe/dfe.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

namespace fs = std::filesystem;

const std::string kWsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/";

struct Publicado {
  std::string url;
  double versao = 0;
  std::string metodo;
  std::string operacao;
};

// Services by upper-cased name, as the list compares them.
using Servicos = std::map<std::string, Publicado>;
// (model "55"/"65", authorizer or state as the lists name it, "P"/"H") -> services.
using Tabela = std::map<std::tuple<std::string, std::string, std::string>, Servicos>;

std::string Maiusculo(std::string s) { return rtl::Utf8UpperCase(s); }

// GO and MT publish their addresses with "?wsdl"; the service answers the same address
// without it.
std::string SemWsdl(const std::string& url) {
  static const std::regex wsdl("\\?wsdl$", std::regex::icase);
  return std::regex_replace(url, wsdl, "");
}

// The section name part of an authorizer as the list writes it ("SVCAN" is "SVC-AN").
std::string Secao(const std::string& sigla) {
  if (sigla == "SVCAN") return "SVC-AN";
  if (sigla == "SVCRS") return "SVC-RS";
  return sigla;
}

std::string Atributo(xmlNode* no, const char* nome) {
  xmlChar* v = xmlGetProp(no, reinterpret_cast<const xmlChar*>(nome));
  std::string s = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return s;
}

std::string Texto(xmlNode* no) {
  xmlChar* v = xmlNodeGetContent(no);
  std::string s = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return rtl::Trim(s);
}

// One published web-service list: <UF><sigla/><homologacao>|<producao> <Servico ...>url</Servico>.
void LerListaPublicada(const fs::path& arquivo, const std::string& modelo, Tabela& tabela) {
  xmlDoc* doc = xmlReadFile(arquivo.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
  ASSERT_NE(doc, nullptr) << arquivo;
  for (xmlNode* uf = xmlDocGetRootElement(doc)->children; uf; uf = uf->next) {
    if (uf->type != XML_ELEMENT_NODE) continue;
    std::string sigla;
    for (xmlNode* f = uf->children; f; f = f->next)
      if (f->type == XML_ELEMENT_NODE && xmlStrEqual(f->name, BAD_CAST "sigla")) sigla = Texto(f);
    for (xmlNode* amb = uf->children; amb; amb = amb->next) {
      if (amb->type != XML_ELEMENT_NODE || xmlStrEqual(amb->name, BAD_CAST "sigla")) continue;
      const std::string tp = xmlStrEqual(amb->name, BAD_CAST "producao") ? "P" : "H";
      Servicos& servicos = tabela[{modelo, sigla, tp}];
      for (xmlNode* s = amb->children; s; s = s->next) {
        if (s->type != XML_ELEMENT_NODE) continue;
        const std::string nome = reinterpret_cast<const char*>(s->name);
        Publicado p{Texto(s), std::stod(Atributo(s, "version")), Atributo(s, "method"), Atributo(s, "operation")};
        servicos[Maiusculo(nome)] = p;
      }
    }
  }
  xmlFreeDoc(doc);
}

nlohmann::json LerJson(const fs::path& arquivo) { return nlohmann::json::parse(testing::ReadFileBytes(arquivo)); }

// The list's key of a published service: the QR-code page is an unversioned key, the CSC
// administration and the NFC-e EPEC have names of their own in the list.
std::string ChaveDaLista(const std::string& modelo, const std::string& servico) {
  if (servico == "NFECONSULTAQR") return "URL-QRCODE";
  if (servico == "CSCNFCE") return "ADMINISTRARCSCNFCE";
  if (modelo == "65" && servico == "RECEPCAOEPEC") return "EVENTOEPEC";
  return servico;
}

class ListaDeServicosNFe : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path pasta = testing::SharedDataDir() / "endpoints" / "nfe";
    Tabela publicada;
    LerListaPublicada(pasta / "wsnfe_4.00_mod55.xml", "55", publicada);
    LerListaPublicada(pasta / "wsnfe_4.00_mod65.xml", "65", publicada);
    autorizadores = LerJson(pasta / "autorizadores.json");
    consulta = LerJson(pasta / "uri_consulta_nfce.json");
    const nlohmann::json portal = LerJson(pasta / "portal_scraped_servers_nfe.json");

    // What each state or environment of each model answers: its authorizer's services, with
    // the state's own entries (the NFC-e pages) over them, and for the NF-e the portal's
    // address where the published list has none or another one.
    for (const std::string modelo : {"55", "65"}) {
      for (const auto& [sigla, autorizador] : autorizadores.at(modelo).items()) {
        for (const std::string tp : {"P", "H"}) {
          Servicos servicos = publicada[{modelo, autorizador.get<std::string>(), tp}];
          if (modelo == "65")
            for (const auto& [nome, p] : publicada[{modelo, sigla, tp}]) servicos[nome] = p;
          const std::string aut = Secao(autorizador.get<std::string>());
          if (modelo == "55" && portal.contains(aut)) {
            const auto& enderecos = portal.at(aut).at(tp == "P" ? "prod_endpoints" : "dev_endpoints");
            for (const auto& [nome, url] : enderecos.items()) {
              auto it = servicos.find(Maiusculo(nome));
              const std::string endereco = url.get<std::string>();
              if (it != servicos.end() && Maiusculo(SemWsdl(it->second.url)) != Maiusculo(SemWsdl(endereco)))
                it->second.url = endereco;
            }
          }
          for (auto& [nome, p] : servicos) esperado[{modelo, Secao(sigla), tp}][ChaveDaLista(modelo, nome)] = p;
        }
      }
    }

    dfe.Configuracoes().WebServices().ResourceName = "ORVONFESERVICOS";
    dfe.Configuracoes().Arquivos().SetIniServicos((dir / "nao-existe.ini").string());
    dfe.Configuracoes().WebServices().LerParams();
    lista.SetStrings(dfe.Configuracoes().WebServices().Params);
  }

  static std::string NomeModelo(const std::string& modelo) { return modelo == "55" ? "NFe" : "NFCe"; }
  static TOrvoTipoAmbiente Ambiente(const std::string& tp) {
    return tp == "P" ? TOrvoTipoAmbiente::taProducao : TOrvoTipoAmbiente::taHomologacao;
  }

  testing::TempDir dir;
  TOrvoDFe dfe;
  rtl::TMemIniFile lista;
  nlohmann::json autorizadores, consulta;
  Tabela esperado;
};

TEST_F(ListaDeServicosNFe, EveryPublishedServiceIsFoundWithItsAddressVersionNamespaceAndAction) {
  ASSERT_FALSE(esperado.empty());
  for (const auto& [chave, servicos] : esperado) {
    const auto& [modelo, uf, tp] = chave;
    const std::string onde = NomeModelo(modelo) + "_" + uf + "_" + tp;
    for (const auto& [servico, p] : servicos) {
      if (p.url.empty()) continue;  // not offered there
      if (servico == "URL-QRCODE") {
        EXPECT_EQ(dfe.LerURLDeParams(NomeModelo(modelo), uf, Ambiente(tp), "URL-QRCode", 0), p.url) << onde;
        continue;
      }
      double versao = p.versao;
      std::string url, ns, acao;
      try {
        dfe.LerServicoDeParams(NomeModelo(modelo), uf, Ambiente(tp), servico, versao, url, ns, acao);
      } catch (const std::exception& e) {
        ADD_FAILURE() << onde << " " << servico << ": " << e.what();
        continue;
      }
      EXPECT_EQ(SemWsdl(url), SemWsdl(p.url)) << onde << " " << servico;
      EXPECT_EQ(versao, p.versao) << onde << " " << servico;
      EXPECT_EQ(ns, kWsdl + p.operacao) << onde << " " << servico;
      EXPECT_EQ(acao, kWsdl + p.operacao + "/" + p.metodo) << onde << " " << servico;
    }
  }
  // The NFC-e consultation page printed on the receipt, per state ("1" production).
  for (const auto& [amb, ufs] : consulta.items()) {
    const std::string tp = amb == "1" ? "P" : "H";
    for (const auto& [uf, url] : ufs.items()) {
      EXPECT_EQ(dfe.LerURLDeParams("NFCe", uf, Ambiente(tp), "URL-ConsultaNFCe", 0), url.get<std::string>())
          << "NFCe_" << uf << "_" << tp;
    }
  }
}

TEST_F(ListaDeServicosNFe, EveryKeyOfTheListIsAPublishedOne) {
  static const std::regex secao_uf("^(NFe|NFCe)_(.+)_([PH])$");
  static const std::regex versionada("^(.+)_([0-9]+\\.[0-9]+)$");
  rtl::TStringList secoes;
  lista.ReadSections(secoes);
  ASSERT_GT(secoes.Count(), 0);
  std::set<std::string> auxiliares, nomeadas;  // the namespace and action sections, and those named
  for (const std::string& secao : secoes) {
    std::smatch m;
    if (!std::regex_match(secao, m, secao_uf)) {
      auxiliares.insert(Maiusculo(secao));
      continue;
    }
    const std::string modelo = m[1] == "NFe" ? "55" : "65";
    const std::string uf = m[2], tp = m[3];
    const std::string sigla = uf == "SVC-AN" ? "SVCAN" : uf == "SVC-RS" ? "SVCRS" : uf;
    ASSERT_TRUE(autorizadores.at(modelo).contains(sigla)) << "section of no state: " << secao;
    const std::string autorizador = autorizadores.at(modelo).at(sigla).get<std::string>();
    const Servicos& servicos = esperado[{modelo, uf, tp}];

    // A state served by another authorizer sends every look-up there.
    const std::string usar = lista.ReadString(secao, "Usar", "");
    if (autorizador == sigla)
      EXPECT_EQ(usar, "") << secao;
    else
      EXPECT_EQ(usar, m[1].str() + "_" + Secao(autorizador) + "_" + tp) << secao;

    rtl::TStringList nomes;
    lista.ReadSection(secao, nomes);
    for (const std::string& nome : nomes) {
      const std::string valor = lista.ReadString(secao, nome, "");
      if (nome == "Usar") continue;
      if (nome == "WSDL" || nome == "SoapAction") {
        nomeadas.insert(Maiusculo(valor));
        continue;
      }
      if (nome == "URL-ConsultaNFCe") {
        const std::string amb = tp == "P" ? "1" : "2";
        ASSERT_TRUE(consulta.at(amb).contains(uf)) << secao;
        EXPECT_EQ(valor, consulta.at(amb).at(uf).get<std::string>()) << secao;
        continue;
      }
      std::smatch v;
      const bool com_versao = std::regex_match(nome, v, versionada);
      const std::string servico = Maiusculo(com_versao ? v[1].str() : nome);
      auto it = servicos.find(servico);
      if (it == servicos.end() || it->second.url.empty()) {
        ADD_FAILURE() << secao << " " << nome << " is not a published service there";
        continue;
      }
      EXPECT_EQ(SemWsdl(valor), SemWsdl(it->second.url)) << secao << " " << nome;
      if (com_versao) {
        EXPECT_EQ(std::stod(v[2].str()), it->second.versao) << secao << " " << nome;
      }
    }
  }
  // The namespace and action sections are exactly those the states name.
  EXPECT_EQ(auxiliares, nomeadas);
}

}  // namespace
}  // namespace orvo::dfe
