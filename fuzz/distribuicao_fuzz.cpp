// The reader of the distribution service's replies (NF-e, CT-e and MDF-e documents of
// interest) on any bytes a server may send: the reply, and each of its items as a gzip in
// base64 with the schema it names. Nothing is saved (the component's save switch is off). The
// first byte picks the family.
#include <stdexcept>
#include <string>

#include "dfe/dfe.h"
#include "dfe/xml/dfe_comum_ret_dist_dfe_int.h"
#include "foundation/compress.h"
#include "foundation/util_bytes.h"
#include "fuzz/alvo_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const familias[] = {"NFe", "CTe", "MDFe"};
  try {
    orvo::dfe::TOrvoDFe componente;
    componente.Configuracoes().Arquivos().Salvar = false;
    orvo::dfe::TRetDistDFeInt ret(&componente, familias[data[0] % 3]);
    ret.XmlRetorno.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    ret.LerXml();
  } catch (const std::exception&) {
    // A reply that cannot be read is reported with the reader's message.
  }
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  const std::string chave = "35240511222333000181550010000000011000000010";
  const std::string resumo = "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><chNFe>" + chave +
                             "</chNFe><CNPJ>11222333000181</CNPJ><xNome>LOJA</xNome><IE>111222333444</IE>"
                             "<dhEmi>2024-05-01T09:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>150.75</vNF>"
                             "<digVal>dig=</digVal><dhRecbto>2024-05-01T09:01:00-03:00</dhRecbto>"
                             "<nProt>135240000000001</nProt><cSitNFe>1</cSitNFe></resNFe>";
  const std::string doc = "<docZip NSU=\"000000000000201\" schema=\"resNFe_v1.01.xsd\">" +
                          orvo::foundation::EncodeBase64(orvo::foundation::ComprimirTextoGZip(resumo)) + "</docZip>";
  auto resposta = [](const std::string& docs) {
    return "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>2</tpAmb>"
           "<verAplic>1.5.0</verAplic><cStat>138</cStat><xMotivo>Documento localizado</xMotivo>"
           "<dhResp>2024-05-06T10:00:00-03:00</dhResp><ultNSU>000000000000203</ultNSU>"
           "<maxNSU>000000000000300</maxNSU><loteDistDFeInt>" + docs + "</loteDistDFeInt></retDistDFeInt>";
  };
  return {std::string(1, '\0') + resposta(doc), std::string(1, '\0') + resposta(""),
          "\x01" + resposta("<docZip NSU=\"1\" schema=\"procCTe_v4.00.xsd\">H4sI</docZip>")};
}
