// nfse/providers/cidades_api_propria_linhas_b_test_support.h — more rows of the generic own-API city
// (nfse/providers/cidade_api_propria_generica_test_support.h): providers whose own API publishes a
// schema of its own beside the national one, which their city checks what it receives against.
// Each city is a municipality the built-in table gives that provider-version where one exists, else
// one it serves with no provider, whose section in the service's table names the provider, the
// version and the own API, as a shop there does with its own table file.
#pragma once
#include <string>
#include <vector>

#include "foundation/util_xmlhtml.h"
#include "nfse/providers/cidade_api_propria_generica_test_support.h"
#include "tests/support/servico_municipal.h"

namespace orvo::nfse::teste {

// The schemas the providers publish for their own APIs, as the shared data holds them.
inline fs::path PastaEsquemasDoProvedor(const char* APasta) {
  return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / APasta;
}

// SilTecnologia's carrier: SOAP 1.1, "nfse:NotaFiscalNacionalGerar" (the service namespace on the
// envelope) holding in CDATA in "xml" the taxpayer's whole national NFS-e, signed, with the
// placeholder number 0 the city replaces. The city checks it against the national NFS-e schema in
// the form SilTecnologia's layout is published with, verifies its signature, converts the DPS it
// holds once and numbers the note itself. The answer, inline in "return" of
// "nfse:NotaFiscalNacionalGerarResponse", is SilTecnologia's "Retorno": the protocol, the note's
// number ("nNFSe") and access key and the reception time, without the NFS-e document; a refusal
// its message list ("listaMensagens"/"mensagem" with "codigo" and "mensagem").
inline void RotasSilTecnologiaApi(CidadeApiPropria& ACidade) {
  ACidade.Rota("/siltecnologia", [&ACidade](const RecordedRequest& APedido) {
    static const std::string kNs = "http://nfse.siltecnologia.com.br/";
    const auto retorno = [](const std::string& AConteudo) {
      return CannedResponse::Text(
          orvo::testing::RespostaSoap(1, "nfse:NotaFiscalNacionalGerarResponse", "xmlns:nfse=\"" + kNs + "\"", "return",
                                      "<Retorno>" + AConteudo + "</Retorno>", orvo::testing::Carga::Inline),
          "text/xml; charset=utf-8");
    };
    const auto recusa = [&](const std::string& ACodigo, const std::string& ATexto) {
      return retorno("<listaMensagens><mensagem><codigo>" + foundation::TraduzirEntidadesXml(ACodigo) +
                     "</codigo><mensagem>" + foundation::TraduzirEntidadesXml(ATexto) +
                     "</mensagem></mensagem></listaMensagens>");
    };
    const orvo::testing::PedidoGravado pedido = orvo::testing::LerPedido(APedido);
    if (APedido.method != "POST" || pedido.elemento != "nfse:NotaFiscalNacionalGerar" ||
        APedido.body.find("xmlns:nfse=\"" + kNs + "\"") == std::string::npos)
      return recusa(codigo::kCorpo, "Mensagem fora do leiaute: nfse:NotaFiscalNacionalGerar no namespace " + kNs);
    std::string motivo;
    const std::string nfse = orvo::testing::Desempacotar(
        APedido, orvo::testing::Carregador{"xml", orvo::testing::Embalagem::CDATA, ""}, motivo);
    if (!motivo.empty()) return recusa(codigo::kCorpo, "Mensagem fora do leiaute: " + motivo);
    const TServicoNacionalDeTeste::Emissao r = ACidade.Servico().EmitirNfseDoContribuinte(
        nfse, PastaEsquemasDoProvedor("SilTecnologia/1.00-API-corrected") / "NFSe_v1.01.xsd");
    if (!r.Emitida()) return recusa(r.codigo, r.descricao + (r.complemento.empty() ? "" : ": " + r.complemento));
    return retorno("<protocolo>" + r.chave + "</protocolo><nNFSe>" + r.numero + "</nNFSe><chaveAcesso>" + r.chave +
                   "</chaveAcesso><dhRecebimento>" + orvo::testing::dfe::Agora() + "</dhRecebimento>");
  });
}

// The rows of these cities.
inline std::vector<LinhaCidadeApiPropria> LinhasCidadesApiPropriaB() {
  std::vector<LinhaCidadeApiPropria> l;
  // SilTecnologia: the whole NFS-e in its SOAP service, answered with the note's number and key.
  // Assis Brasil/AC has no provider in the built-in table.
  l.push_back({.provedor = TnfseProvedor::proSilTecnologia,
               .versao = TVersaoNFSe::ve100,
               .secao = "SilTecnologia",
               .versaoTabela = "1.01",
               .codigoIBGE = "1200054",
               .nome = "Assis Brasil",
               .uf = "AC",
               .registros = "nfse-siltecnologia-api",
               .enderecos = {{"Recepcionar", "/siltecnologia"}, {"GerarNFSe", "/siltecnologia"}},
               .semDocumentoNoEnvio = true,
               .rotas = RotasSilTecnologiaApi});
  return l;
}

}  // namespace orvo::nfse::teste
