// nfse/providers/cidades_api_propria_nfse_test_support.h — rows of the generic own-API city
// (nfse/providers/cidade_api_propria_generica_test_support.h) whose providers' clients send the
// taxpayer's whole national NFS-e document instead of a DPS. The city takes the document as the
// client sends it, checks it against the national NFS-e schema (which requires its signature),
// verifies that signature and its certificate chain, converts the DPS the note holds once (the same
// DPS again refused) and numbers the note itself, keeping it in its records folder; it answers in
// the form each client reads. Each city is a municipality of Acre the built-in table serves with no
// provider, its section in the service's table naming the provider, the version and the own API.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/compress.h"
#include "foundation/json.h"
#include "foundation/util_bytes.h"

#include "nfse/providers/cidade_api_propria_generica_test_support.h"

namespace orvo::nfse::teste {

// Citta's carrier: {"LoteXmlGZipB64":[…]} posted on one line to the city's address, one signed
// NFS-e packed (gzip, Base64) per element; the answer {"DataHoraProcessamento", "Lote":[…]} with,
// per note, its messages ("Erros": "Codigo", "Descricao", "Complemento") or its id, key and the
// NFS-e the city issued packed the same way. A body that is not that object is refused whole.
inline void RotasCittaApi(CidadeApiPropria& ACidade) {
  ACidade.Rota("/citta", [&ACidade](const RecordedRequest& APedido) {
    using foundation::TOrvoJSONArray;
    using foundation::TOrvoJSONObject;
    const auto mensagens = [](const std::string& ACodigo, const std::string& ADescricao,
                              const std::string& AComplemento) {
      auto erro = std::make_unique<TOrvoJSONObject>();
      erro->AddPair("Codigo", ACodigo);
      erro->AddPair("Descricao", ADescricao);
      erro->AddPair("Complemento", AComplemento);
      TOrvoJSONArray erros;
      erros.AddElementJSON(std::move(erro));
      return erros.ToJSON();
    };
    std::vector<std::string> documentos;
    try {
      if (const std::string e = XmlNaLinha(APedido, "application/json"); !e.empty()) throw std::runtime_error(e);
      auto corpo = TOrvoJSONObject::Parse(APedido.body);
      if (corpo->Count() != 1 || !corpo->IsJSONArray("LoteXmlGZipB64")) throw std::runtime_error("corpo sem o lote");
      TOrvoJSONArray* lote = corpo->GetAsJSONArray("LoteXmlGZipB64");
      for (int i = 0; i < lote->Count(); ++i)
        documentos.push_back(foundation::DescomprimirTexto(foundation::DecodeBase64(lote->Items(i))));
      if (documentos.empty()) throw std::runtime_error("lote vazio");
    } catch (const std::exception& e) {
      TOrvoJSONObject resposta;
      resposta.AddPairJSONArray("Erros", mensagens(codigo::kCorpo, std::string("Corpo invalido: ") + e.what(), ""));
      return RespostaJson(resposta.ToJSON(), 400);
    }
    TOrvoJSONObject resposta;
    resposta.AddPair("DataHoraProcessamento", orvo::testing::dfe::Agora());
    TOrvoJSONArray itens;
    for (const std::string& nfse : documentos) {
      const TServicoNacionalDeTeste::Emissao r = ACidade.Servico().EmitirNfseDoContribuinte(nfse);
      auto item = std::make_unique<TOrvoJSONObject>();
      if (!r.Emitida()) {
        item->AddPairJSONArray("Erros", mensagens(r.codigo, r.descricao, r.complemento));
      } else {
        item->AddPair("id", "NFS" + r.chave);
        item->AddPair("ChaveAcesso", r.chave);
        item->AddPair("xmlGZipB64", EmpacotarNacional(r.nfse));
      }
      itens.AddElementJSON(std::move(item));
    }
    resposta.AddPairJSONArray("Lote", itens.ToJSON());
    return RespostaJson(resposta.ToJSON());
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
