// mdfe/xml/mdfe_xml_writer_test_util.h — what the MDF-e writer's tests share: the written
// document parsed again with look-ups by path, the alert texts, the issuing state's zone and a
// road MDF-e of an issuer of its own cargo in Paraná, free of findings.
#pragma once
#include <string>

#include "dfe/xml/xml_document.h"
#include "foundation/util_datetime.h"
#include "mdfe/xml/mdfe_xml_writer.h"
#include "platform/rtl/date_time.h"

namespace orvo::mdfe::testes {

using dfe::TOrvoXmlDocument;
using dfe::TOrvoXmlNode;

// The written document, parsed again, with look-ups by path of local names.
struct Escrita {
  std::string xml;
  TOrvoXmlDocument doc;

  explicit Escrita(TMDFeXmlWriter& writer) {
    writer.GerarXml();
    xml = writer.Document().Xml();
    doc.LoadFromXml(xml);
  }
  // The element at the path below the root ("infMDFe/ide"); null when absent.
  TOrvoXmlNode* No(const std::string& caminho) const {
    TOrvoXmlNode* no = doc.Root();
    size_t inicio = 0;
    while (no && inicio <= caminho.size()) {
      size_t fim = caminho.find('/', inicio);
      if (fim == std::string::npos) fim = caminho.size();
      no = no->Childrens().FindAnyNs(caminho.substr(inicio, fim - inicio));
      inicio = fim + 1;
    }
    return no;
  }
  std::string Texto(const std::string& caminho) const {
    TOrvoXmlNode* no = No(caminho);
    return no ? no->Content() : "<ausente>";
  }
  std::string Filhos(const std::string& caminho) const {
    return NomesDosFilhos(caminho.empty() ? doc.Root() : No(caminho));
  }

  static std::string NomesDosFilhos(const TOrvoXmlNode* no) {
    if (!no) return "<ausente>";
    std::string nomes;
    for (TOrvoXmlNode* filho : no->Childrens()) {
      if (filho->NodeType() != dfe::TOrvoXmlNodeType::ntElement) continue;
      nomes += (nomes.empty() ? "" : " ") + filho->LocalName();
    }
    return nomes;
  }
};

inline std::string Alertas(const TMDFeXmlWriter& writer) {
  std::string r;
  for (const auto& a : writer.ListaDeAlertas) r += a + "\n";
  return r;
}

inline int ContarAlertas(const TMDFeXmlWriter& writer, const std::string& trecho) {
  int n = 0;
  for (const auto& a : writer.ListaDeAlertas) n += a.find(trecho) != std::string::npos;
  return n;
}

// The zone of the issuing state for every date-time written; the host's zone again afterwards.
class ZonaDosEstados {
 public:
  ZonaDosEstados() : FAnterior(foundation::ObterTimeZoneConf().ModoDeteccao()) {
    foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzVUD);
  }
  ~ZonaDosEstados() { foundation::ObterTimeZoneConf().SetModoDeteccao(FAnterior); }

 private:
  foundation::TTimeZoneModoDeteccao FAnterior;
};

// A road MDF-e of an issuer of its own cargo in Paraná, version 3.00, free of findings.
inline void PreencherMDFe(TMDFe& mdfe) {
  mdfe.infMDFe.versao = 3.00;
  TIde& ide = mdfe.Ide;
  ide.cUF = 41;
  ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  ide.tpEmit = TTpEmitenteMDFe::teTranspCargaPropria;
  ide.tpTransp = TTransportadorMDFe::ttETC;
  ide.modelo = "58";
  ide.serie = 26;
  ide.nMDF = 408;
  ide.cMDF = 90851140;
  ide.modal = TModalMDFe::moRodoviario;
  ide.dhEmi = rtl::EncodeDateTime(2021, 10, 9, 13, 42, 27, 0);
  ide.tpEmis = TOrvoTipoEmissao::teNormal;
  ide.procEmi = TOrvoProcessoEmissao::peAplicativoContribuinte;
  ide.verProc = "4.7.2";
  ide.UFIni = "PR";
  ide.UFFim = "RS";
  TinfMunCarregaCollectionItem& mun = *ide.infMunCarrega.New();
  mun.cMunCarrega = 4108403;
  mun.xMunCarrega = "Francisco Beltrao";
  ide.infPercurso.New()->UFPer = "SC";
  Temit& emit = mdfe.emit;
  emit.CNPJCPF = "22.545.265/0001-08";
  emit.IE = "90695310-21";
  emit.xNome = "EMPRESA DEMONSTRACAO LTDA";
  emit.xFant = "FABRICA DE SOFTWARE MATRIZ";
  emit.enderEmit.xLgr = "AVENIDA JULIO ASSIS CAVALHEIRO";
  emit.enderEmit.nro = "1";
  emit.enderEmit.xBairro = "CENTRO";
  emit.enderEmit.cMun = 4108403;
  emit.enderEmit.xMun = "Francisco Beltrao";
  emit.enderEmit.CEP = 85601000;
  emit.enderEmit.UF = "PR";
  emit.enderEmit.fone = "(46) 3523-0686";
  TveicTracao& veic = mdfe.rodo.veicTracao;
  veic.placa = "AAA1A11";
  veic.tara = 8500;
  veic.tpRod = TTipoRodado::trTruck;
  veic.tpCar = TTipoCarroceria::tcFechada;
  veic.UF = "PR";
  mdfe.tot.vCarga = 100;
  mdfe.tot.cUnid = TUnidMed::uKG;
  mdfe.tot.qCarga = 10;
}

// Every element below the node, in document order, as "path=text" lines.
inline void Listar(const TOrvoXmlNode* no, const std::string& caminho, std::string& saida) {
  bool temFilhos = false;
  for (const TOrvoXmlNode* filho : no->Childrens()) {
    if (filho->NodeType() != dfe::TOrvoXmlNodeType::ntElement) continue;
    temFilhos = true;
    Listar(filho, caminho + "/" + filho->LocalName(), saida);
  }
  if (!temFilhos) saida += caminho + "=" + no->Content() + "\n";
}

}  // namespace orvo::mdfe::testes
