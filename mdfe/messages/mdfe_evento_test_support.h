// mdfe/messages/mdfe_evento_test_support.h — what the MDF-e event tests share: valid keys of
// the test company, an event of each MDF-e type filled as its layout asks, the schemas, the
// signing set-up with the test PKI and xmlsec1's independent check.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dfe/dfe_util.h"
#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/xml_document.h"
#include "mdfe/messages/mdfe_env_evento.h"
#include "mdfe/messages/mdfe_evento_class.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::mdfe::teste {

using enum TOrvoTipoEvento;

inline constexpr const char* kCNPJEmpresa = "11222333000181";  // the test PKI's company

// A valid MDF-e key of the test company, issued in Paraná.
inline std::string Chave(int serie = 1, std::string_view documento = kCNPJEmpresa) {
  return dfe::MontarChaveDeAcesso(41, rtl::EncodeDate(2025, 3, 1), documento, serie, 123, 1, 12345678, 58);
}

inline std::filesystem::path PastaDeSchemas() {
  return testing::SharedDataDir() / "schemas" / "mdfe" / "PL_MDFe_300b_NT012025_1.03";
}
inline std::string Schema(const std::string& nome) { return (PastaDeSchemas() / (nome + "_v3.00.xsd")).string(); }

// The seven MDF-e event types, with the group element of their detail and the schema file
// that describes it.
struct TipoMDFe {
  TOrvoTipoEvento tipo;
  const char* grupo;
  const char* schema;
};
inline const std::vector<TipoMDFe>& TiposMDFe() {
  static const std::vector<TipoMDFe> tipos{
      {teCancelamento, "evCancMDFe", "evCancMDFe"},
      {teEncerramento, "evEncMDFe", "evEncMDFe"},
      {teInclusaoCondutor, "evIncCondutorMDFe", "evIncCondutorMDFe"},
      {teInclusaoDFe, "evIncDFeMDFe", "evInclusaoDFeMDFe"},
      {tePagamentoOperacao, "evPagtoOperMDFe", "evPagtoOperMDFe"},
      {teConfirmaServMDFe, "evConfirmaServMDFe", "evConfirmaServMDFe"},
      {teAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe", "evAlteracaoPagtoServMDFe"},
  };
  return tipos;
}

// Two payments: one at sight by PIX with two components, one in two instalments paid to a
// bank branch. The second payee is abroad.
inline void PreencherPagamentos(TinfPagCollection& lista) {
  TinfPagCollectionItem* vista = lista.New();
  vista->xNome = "Transportes Araucaria Ltda";
  vista->CNPJCPF = "88880563000162";
  for (auto [tipo, valor] : {std::pair{TComp::tcFrete, 1500.5}, std::pair{TComp::tcValePedagio, 80.25}}) {
    TCompCollectionItem* comp = vista->Comp.New();
    comp->tpComp = tipo;
    comp->vComp = valor;
  }
  vista->vContrato = 1580.75;
  vista->indPag = TIndPag::ipVista;
  vista->infBanc.PIX = "+5541999998888";
  TinfPagCollectionItem* prazo = lista.New();
  prazo->xNome = "Carrier Abroad SA";
  prazo->idEstrangeiro = "EX123456";
  TCompCollectionItem* outros = prazo->Comp.New();
  outros->tpComp = TComp::tcOutros;
  outros->vComp = 300;
  outros->xComp = "Seguro adicional";
  prazo->vContrato = 300;
  prazo->indPag = TIndPag::ipPrazo;
  prazo->vAdiant = 50;
  prazo->indAntecipaAdiant = TIndicador::tiSim;
  for (int n : {1, 2}) {
    TInfPrazoCollectionItem* parcela = prazo->infPrazo.New();
    parcela->nParcela = n;
    parcela->dVenc = rtl::EncodeDate(2025, 4, n * 10);
    parcela->vParcela = n == 1 ? 100 : 150;
  }
  prazo->tpAntecip = TtpAntecip::taPermiteAntecipar;
  prazo->infBanc.codBanco = "341";
  prazo->infBanc.codAgencia = "1234";
}

// An event of the type with every field its layout asks for, valid against its schema.
inline void PreencherEvento(TInfEvento& e, TOrvoTipoEvento tipo) {
  e.tpEvento = tipo;
  e.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  e.CNPJCPF = kCNPJEmpresa;
  e.chMDFe = Chave();
  e.dhEvento = rtl::EncodeDateTime(2025, 3, 7, 14, 5, 9, 0);
  e.nSeqEvento = 1;
  TDetEvento& d = e.detEvento;
  const char* protocolo = "941250000012345";
  switch (tipo) {
    case teCancelamento:
      d.nProt = protocolo;
      d.xJust = "Viagem cancelada pelo contratante";
      break;
    case teEncerramento:
      d.nProt = protocolo;
      d.dtEnc = rtl::EncodeDate(2025, 3, 8);
      d.cUF = 42;
      d.cMun = 4205407;
      d.indEncPorTerceiro = TIndicador::tiSim;
      break;
    case teInclusaoCondutor:
      d.xNome = "Joao da Silva";
      d.CPF = "11144477735";
      break;
    case teInclusaoDFe:
      d.nProt = protocolo;
      d.cMunCarrega = 4106902;
      d.xMunCarrega = "Curitiba";
      for (int n : {1, 2}) {
        TInfDocCollectionItem* doc = d.infDoc.New();
        doc->cMunDescarga = n == 1 ? 4205407 : 4314902;
        doc->xMunDescarga = n == 1 ? "Florianopolis" : "Porto Alegre";
        doc->chNFe = dfe::MontarChaveDeAcesso(41, rtl::EncodeDate(2025, 3, 1), kCNPJEmpresa, 1, 500 + n, 1, 87654321);
      }
      break;
    case tePagamentoOperacao:
      d.nProt = protocolo;
      d.infViagens.qtdViagens = 3;
      d.infViagens.nroViagem = 2;
      PreencherPagamentos(d.infPag);
      break;
    case teConfirmaServMDFe: d.nProt = protocolo; break;
    case teAlteracaoPagtoServMDFe:
      d.nProt = protocolo;
      PreencherPagamentos(d.infPag);
      break;
    default: break;
  }
}

using dfe::teste::PrepararAssinaturaDeTeste;

// xmlsec1's verdict on the signed file, whose signature covers `elemento` of the MDF-e
// namespace (the event's infEvento, the manifest's infMDFe).
inline testing::CommandResult VerificarComXmlsec(const std::filesystem::path& arquivo,
                                                 const std::string& elemento = "infEvento") {
  return dfe::teste::VerificarAssinaturaComXmlsec(arquivo, kNamespaceMDFe, elemento);
}

// ---- Reply fixtures, in the official layout ------------------------------------------------

// One infEvento of the authority's reply to an event of the test key.
struct Resposta {
  int cStat = 135;
  const char* tpAmb = "2";
  const char* tpEvento = "110112";
  int nSeqEvento = 1;
  const char* nProt = "941250000054321";
  const char* xMotivo = "Evento registrado e vinculado a MDF-e";
};
inline std::string InfEventoDaResposta(const Resposta& r) {
  return std::string("<infEvento Id=\"ID") + r.nProt + "\"><tpAmb>" + r.tpAmb +
         "</tpAmb><verAplic>RS20250301093011</verAplic><cOrgao>41</cOrgao><cStat>" + std::to_string(r.cStat) +
         "</cStat><xMotivo>" + r.xMotivo + "</xMotivo><chMDFe>" + Chave() + "</chMDFe><tpEvento>" + r.tpEvento +
         "</tpEvento><xEvento>Encerramento</xEvento><nSeqEvento>" + std::to_string(r.nSeqEvento) +
         "</nSeqEvento><dhRegEvento>2025-03-07T14:06:01-03:00</dhRegEvento><nProt>" + r.nProt +
         "</nProt></infEvento>";
}
// retEventoMDFe holding the reply elements given (the layout has one).
inline std::string RetEvento(const std::string& infEventos) {
  return std::string("<retEventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">") + infEventos +
         "</retEventoMDFe>";
}
// A processed event: the signed event message and the reply.
inline std::string ProcEvento(const std::string& eventoAssinado, const std::string& retEvento) {
  return std::string("<procEventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">") +
         eventoAssinado + retEvento + "</procEventoMDFe>";
}

// The eventoMDFe message of an event of the type, signed over infEvento with the test PKI.
inline std::string EventoAssinado(dfe::TDFeSSL& ssl, TOrvoTipoEvento tipo, int nSeqEvento = 1) {
  TEventoMDFe msg;
  msg.Versao = "3.00";
  TInfEventoCollectionItem* item = msg.Evento.New();
  PreencherEvento(item->InfEvento, tipo);
  item->InfEvento.nSeqEvento = nSeqEvento;
  msg.GerarXml();
  dfe::TOrvoXmlDocument assinado;
  assinado.LoadFromXml(ssl.Assinar(msg.XmlEnvio, "eventoMDFe", "infEvento"));
  dfe::LerAssinaturaXml(assinado.Root()->Childrens().FindAnyNs("Signature"), item->signature);
  msg.GerarXml();
  return msg.XmlEnvio;
}

// An XML text parsed, with look-ups by a path of local names below the root ("infEvento/
// detEvento/evEncMDFe/cUF"; an index in brackets picks a repeated element: "infPag[1]").
class Xml {
 public:
  explicit Xml(const std::string& texto) { doc.LoadFromXml(texto); }

  const dfe::TOrvoXmlNode* No(const std::string& caminho) const {
    const dfe::TOrvoXmlNode* no = doc.Root();
    size_t inicio = 0;
    while (no && inicio < caminho.size()) {
      size_t fim = caminho.find('/', inicio);
      if (fim == std::string::npos) fim = caminho.size();
      std::string nome = caminho.substr(inicio, fim - inicio);
      size_t indice = 0;
      if (const size_t colchete = nome.find('['); colchete != std::string::npos) {
        indice = std::stoul(nome.substr(colchete + 1));
        nome.resize(colchete);
      }
      const auto achados = no->Childrens().FindAllAnyNs(nome);
      no = indice < achados.size() ? achados[indice] : nullptr;
      inicio = fim + 1;
    }
    return no;
  }
  // The element's text; "<ausente>" when there is none.
  std::string Texto(const std::string& caminho) const {
    const dfe::TOrvoXmlNode* no = No(caminho);
    return no ? no->Content() : "<ausente>";
  }
  // The names of the element's child elements, joined by spaces; "<ausente>" without it.
  std::string Filhos(const std::string& caminho) const {
    const dfe::TOrvoXmlNode* no = caminho.empty() ? doc.Root() : No(caminho);
    if (!no) return "<ausente>";
    std::string nomes;
    for (const dfe::TOrvoXmlNode* filho : no->Childrens()) {
      if (filho->NodeType() != dfe::TOrvoXmlNodeType::ntElement) continue;
      nomes += (nomes.empty() ? "" : " ") + filho->LocalName();
    }
    return nomes;
  }

  dfe::TOrvoXmlDocument doc;
};

}  // namespace orvo::mdfe::teste
