// nfse/providers/cidades_api_propria_nfse_test_support.h — rows of the generic own-API city
// (nfse/providers/cidade_api_propria_generica_test_support.h) whose providers' clients send the
// taxpayer's whole national NFS-e document instead of a DPS. The city takes the document as the
// client sends it, checks it against the national NFS-e schema (which requires its signature),
// verifies that signature and its certificate chain, converts the DPS the note holds once (the same
// DPS again refused) and numbers the note itself, keeping it in its records folder; it answers in
// the form each client reads. Each city is a municipality of Acre the built-in table serves with no
// provider, its section in the service's table naming the provider, the version and the own API.
#pragma once
#include <string>
#include <vector>

#include "nfse/providers/cidade_api_propria_generica_test_support.h"

namespace orvo::nfse::teste {

// Citta's carrier: {"LoteXmlGZipB64":[…]} posted on one line to the city's address, one signed
// NFS-e packed (gzip, Base64) per element; the answer {"DataHoraProcessamento", "Lote":[…]} with,
// per note, its messages ("Erros": "Codigo", "Descricao", "Complemento") or its id, key and the
// NFS-e the city issued packed the same way. A body that is not that object is refused whole.
inline void RotasCittaApi(CidadeApiPropria& ACidade) {
  ACidade.Rota("/citta", [&ACidade](const RecordedRequest& APedido) {
    return RespostaLoteEmpacotado(
        APedido,
        {"LoteXmlGZipB64", "DataHoraProcessamento", "Lote", "Codigo", "Descricao", "Complemento", "ChaveAcesso"},
        [](const RecordedRequest& p) { return XmlNaLinha(p, "application/json"); },
        [&ACidade](const std::string& ANfse) { return ACidade.Servico().EmitirNfseDoContribuinte(ANfse); },
        [](const TServicoNacionalDeTeste::Emissao& r) { return "NFS" + r.chave; });
  });
}

// The rows of these cities.
inline std::vector<LinhaCidadeApiPropria> LinhasCidadesApiPropriaNfse() {
  std::vector<LinhaCidadeApiPropria> l;
  // Citta: its JSON batch of packed NFS-e. Acrelandia/AC has no provider in the built-in table.
  l.push_back({.provedor = TnfseProvedor::proCitta,
               .versao = TVersaoNFSe::ve100,
               .secao = "Citta",
               .versaoTabela = "1.01",
               .codigoIBGE = "1200013",
               .nome = "Acrelandia",
               .uf = "AC",
               .registros = "nfse-citta-api",
               .enderecos = {{"Recepcionar", "/citta"}},
               .rotas = RotasCittaApi});
  return l;
}

}  // namespace orvo::nfse::teste
