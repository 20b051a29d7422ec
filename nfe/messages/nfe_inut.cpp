#include "nfe/messages/nfe_inut.h"

#include "dfe/qzd_conversao.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfe/messages/mensagens_comum.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

using dfe::TOrvoXmlNode;
using foundation::InteiroComZeros;
using namespace dfe::resposta;
using namespace mensagens;

std::string TinutNFe::GerarXML() {
  const std::string doc = foundation::FiltrarDigitos(CNPJ);
  // Mato Grosso lets an issuer identified by CPF void numbers; its identifier fills the CPF to
  // the width of a CNPJ.
  const bool comCPF = cUF == 51 && doc.size() == 11;
  const std::string anoCom4 = InteiroComZeros(ano, 4);
  ID = "ID" + InteiroComZeros(cUF, 2) + anoCom4.substr(anoCom4.size() - 2) + (comCPF ? "000" + doc : doc) +
       InteiroComZeros(modelo, 2) + InteiroComZeros(serie, 3) + InteiroComZeros(nNFIni, 9) +
       InteiroComZeros(nNFFin, 9);
  if (ano > 2000) ano -= 2000;

  std::string xml = AberturaDaRaiz("inutNFe", Versao);
  xml += "<infInut Id=\"" + TextoEscapado(ID) + "\">";
  xml += Elemento("tpAmb", dfe::TipoAmbienteParaCodigo(tpAmb));
  xml += "<xServ>INUTILIZAR</xServ>";
  xml += Elemento("cUF", std::to_string(cUF));
  xml += Elemento("ano", std::to_string(ano));
  xml += Elemento(comCPF ? "CPF" : "CNPJ", doc);
  xml += Elemento("mod", std::to_string(modelo));
  xml += Elemento("serie", std::to_string(serie));
  xml += Elemento("nNFIni", std::to_string(nNFIni));
  xml += Elemento("nNFFin", std::to_string(nNFFin));
  xml += Elemento("xJust", xJust);
  xml += "</infInut>";
  if (!signature.URI.empty()) xml += signature.GerarXML();
  return xml + "</inutNFe>";
}

std::string TinutNFe::ObterNomeArquivo() const { return foundation::FiltrarDigitos(ID) + "-ped-inu.xml"; }

bool TinutNFe::LerXML(const std::string& CaminhoArquivo) {
  rtl::TStringList linhas;
  linhas.LoadFromFile(CaminhoArquivo);
  return LerXMLFromString(linhas.Text());
}

bool TinutNFe::LerXMLFromString(const std::string& AXML) {
  return LerResposta(AXML, [&](const TOrvoXmlNode* raiz) {
    if (raiz) {
      XML = AXML;
      const TOrvoXmlNode* pedido = raiz;
      if (rtl::SameText(raiz->LocalNameView(), "procInutNFe")) {
        Versao = Atributo(raiz, "versao");
        pedido = Filho(raiz, "inutNFe");
      }
      if (pedido) {
        if (const TOrvoXmlNode* inf = Filho(pedido, "infInut")) {
          ID = Atributo(inf, "Id");
          tpAmb = Ambiente(inf);
          cUF = Inteiro(inf, "cUF");
          ano = Inteiro(inf, "ano");
          CNPJ = dfe::CNPJouCPFDoNo(inf);
          modelo = Inteiro(inf, "mod");
          serie = Inteiro(inf, "serie");
          nNFIni = Inteiro(inf, "nNFIni");
          nNFFin = Inteiro(inf, "nNFFin");
          xJust = Texto(inf, "xJust");
        }
        dfe::LerAssinaturaXml(pedido->Childrens().Find("Signature"), signature);
      }
    }

    TRetInutNFe resposta;
    resposta.XmlRetorno = AXML;
    if (resposta.LerXml()) {
      if (ID.empty()) {
        ID = resposta.Id;
        tpAmb = resposta.tpAmb;
      }
      const std::string versaoDaResposta = RetInutNFe.versao;
      const std::string textoDaResposta = RetInutNFe.XmlRetorno;
      RetInutNFe = resposta;
      RetInutNFe.versao = versaoDaResposta;
      RetInutNFe.XmlRetorno = textoDaResposta;
      if (RetInutNFe.xJust.empty()) RetInutNFe.xJust = xJust;
    }
    return true;
  });
}

}  // namespace orvo::nfe
