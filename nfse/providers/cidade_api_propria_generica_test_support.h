// nfse/providers/cidade_api_propria_generica_test_support.h — the generic city of the municipal
// providers whose own API carries the national DPS (ABase, EL, Infisc, SimplISS, SpeedGov,
// Tiplan...), one city per row of nfse/providers/cidades_api_propria_linhas_test_support.h.
//
// Every city is the national stand-in (nfse/national/nfse_padrao_nacional_test_support.h) on a
// loopback server of its own, issuing as the national environment issues: the DPS checked against
// the national schema the program folder links for an own API ("PadraoNacional/1.01"), its
// signature and certificate chain verified, the homologation environment and the DPS Id checked, a
// DPS converted before refused (the national "E0014"), the NFS-e numbered after the issuer's last
// one and kept in the city's records folder, read back when the service starts again. What a row
// changes is how the provider's client reaches it: the access the provider demands (a key in a
// header or in the query, a login), checked on every request, and the provider's own carrier of
// the DPS and of the answer where it is not the national JSON (the row's routes, which take the
// DPS out of the provider's envelope and answer the emission in the form the provider's client
// reads).
//
// The municipality's section of the service's municipality table names the provider, the version
// and the own-API parameter, and the city's addresses: exactly what a shop whose municipality the
// built-in table gives no own API writes into its own table file.
#pragma once
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/compress.h"
#include "foundation/json.h"
#include "foundation/util_bytes.h"
#include "nfse/codes/nfse_conversao.h"
#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/registro/nfse_registro_provedores.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

class CidadeApiPropria;

// One own-API provider-version's city.
struct LinhaCidadeApiPropria {
  TnfseProvedor provedor{};
  TVersaoNFSe versao{};           // the registry's version of the row
  std::string secao{};            // the provider's name in the municipality table ("Tiplan")
  std::string versaoTabela{};     // the version the municipality's section names ("1.01")
  std::string codigoIBGE{}, nome{}, uf{};
  std::string registros{};        // the folder under sefaz-teste/ where the city keeps what it issued
  // The municipality section's service addresses: the key after "Hom" ("Recepcionar") and the path
  // on the city's server ("/SefinNacional" the national API's base).
  std::vector<std::pair<std::string, std::string>> enderecos{};
  // What the city's refusal of a DPS converted before carries.
  std::string rpsJaInformado = codigo::kDpsDuplicada;
  // The issuer's keys the city gave it, which the monitor's settings must carry (empty: none).
  std::string chaveAcesso{}, chaveAutoriz{}, fraseSecr{};
  // The web-service login the city knows, which the example RPS carries in [ide] (empty: none).
  std::string usuarioWeb{}, senhaWeb{};
  // The city's reply to the send names the NFS-e (number, key) without the NFS-e document.
  bool semDocumentoNoEnvio = false;
  // The monitor's "MetodoEnvio" values the city is tried with, the first one the one the service
  // sets ("0" the synchronous send, "1" the asynchronous batch).
  std::string metodosEnvio = "0";
  // The access the provider's client sends, checked on every request (unset: none beyond the
  // client certificate): what is wrong, empty when it may pass.
  std::function<std::string(const RecordedRequest&)> acesso{};
  // The provider's own carrier: routes on the city's server beside the national ones, or in their
  // place on the same path (unset: the national API's paths and JSON).
  std::function<void(CidadeApiPropria&)> rotas{};

  // "nfse-<records folder>-exemplo.ini": the example RPS the service writes beside its records.
  std::string Exemplo() const { return registros + "-exemplo.ini"; }
};

class CidadeApiPropria {
 public:
  // The city of the row; what it issues is kept in ARegistros (read back now).
  CidadeApiPropria(const LinhaCidadeApiPropria& ALinha, const fs::path& ARegistros)
      : FLinha(ALinha), FServico(FModelo, ARegistros) {
    RegistrarProvedoresNFSe();
    PrepararComponenteNacional(FModelo, FPasta.path(), FServico);
    FServico.ConferirAcesso = FLinha.acesso;
    FServico.AtenderEmissao();
    if (FLinha.rotas) FLinha.rotas(*this);
  }

  const LinhaCidadeApiPropria& Linha() const { return FLinha; }
  TServicoNacionalDeTeste& Servico() { return FServico; }
  // The address of a path on the city's server (the port that demands the client certificate).
  std::string Url(const std::string& ACaminho) const {
    return FServico.Servidor.Url(LoopbackPort::HttpsClientCert, ACaminho);
  }
  // A route of the provider's own carrier, behind the access check.
  void Rota(const std::string& ACaminho, orvo::testing::RequestHandler AAtender) {
    FServico.Servidor.Route(ACaminho, FServico.Guardado(std::move(AAtender)));
  }

  // The municipality's section of the service's municipality table.
  std::string TextoDaTabela() const {
    std::string s = "[" + FLinha.codigoIBGE + "]\r\nNome=" + FLinha.nome + "\r\nUF=" + FLinha.uf +
                    "\r\nProvedor=" + FLinha.secao + "\r\nVersao=" + FLinha.versaoTabela + "\r\nParams=APIPropria:\r\n";
    for (const auto& [chave, caminho] : FLinha.enderecos) s += "Hom" + chave + "=" + Url(caminho) + "\r\n";
    return s;
  }

 private:
  LinhaCidadeApiPropria FLinha;
  orvo::testing::TempDir FPasta;
  TOrvoNFSeX FModelo;
  TServicoNacionalDeTeste FServico;
};

// ---- What the carriers share ------------------------------------------------------------------------

// A header the request must carry with that value ("Authorization", "Bearer <key>").
inline std::function<std::string(const RecordedRequest&)> CabecalhoExigido(std::string ANome, std::string AValor) {
  return [ANome = std::move(ANome), AValor = std::move(AValor)](const RecordedRequest& APedido) {
    return APedido.Header(ANome) == AValor ? std::string() : ANome + " recusado";
  };
}

// A value of an address's query as its client wrote it, percent-encoding undone.
inline std::string ValorDaConsulta(const std::string& v) {
  std::string r;
  for (size_t i = 0; i < v.size(); ++i) {
    const bool escape = v[i] == '%' && i + 2 < v.size() && std::isxdigit(static_cast<unsigned char>(v[i + 1])) &&
                        std::isxdigit(static_cast<unsigned char>(v[i + 2]));
    r += escape ? static_cast<char>(std::stoi(v.substr(i + 1, 2), nullptr, 16)) : v[i];
    if (escape) i += 2;
  }
  return r;
}

// A query parameter the request must carry with that value, percent-decoded ("token", the key).
inline std::function<std::string(const RecordedRequest&)> ParametroExigido(std::string ANome, std::string AValor) {
  return [ANome = std::move(ANome), AValor = std::move(AValor)](const RecordedRequest& APedido) {
    const size_t consulta = APedido.target.find('?');
    for (size_t i = consulta; i != std::string::npos;) {
      const size_t fim = APedido.target.find('&', i + 1);
      const std::string par = APedido.target.substr(i + 1, fim == std::string::npos ? std::string::npos : fim - i - 1);
      if (par.starts_with(ANome + "="))
        return ValorDaConsulta(par.substr(ANome.size() + 1)) == AValor ? std::string() : ANome + " recusado";
      i = fim;
    }
    return ANome + " ausente";
  };
}

// The text of the first element of that name (any prefix) in the XML; empty when none.
inline std::string ElementoDoXml(const std::string& AXml, const std::string& ANome) {
  std::smatch m;
  return std::regex_search(AXml, m, std::regex("<(\\w+:)?" + ANome + "(\\s[^>]*)?>([^<]*)</(\\w+:)?" + ANome + ">"))
             ? m.str(3)
             : std::string();
}

// The document of root ARaiz ("DPS") inside a request, with the namespace declarations of the
// envelope it leaves when that root declares none; empty when there is none.
inline std::string DocumentoDoPedido(const std::string& ATexto, const std::string& ARaiz) {
  const size_t inicio = ATexto.find("<" + ARaiz + " ") != std::string::npos ? ATexto.find("<" + ARaiz + " ")
                                                                             : ATexto.find("<" + ARaiz + ">");
  const size_t fim = ATexto.rfind("</" + ARaiz + ">");
  if (inicio == std::string::npos || fim == std::string::npos || fim < inicio) return {};
  return ATexto.substr(inicio, fim + ARaiz.size() + 3 - inicio);
}

// What is wrong with a document posted as XML on one line (POST, XML declared as UTF-8 unless the
// provider declares another type, no line break); empty when nothing.
inline std::string XmlNaLinha(const RecordedRequest& APedido,
                              const std::string& ATipo = "application/xml; charset=utf-8") {
  if (APedido.method != "POST") return "metodo " + APedido.method;
  if (APedido.Header("Content-Type") != ATipo) return "tipo do corpo: " + APedido.Header("Content-Type");
  if (APedido.body.find_first_of("\r\n") != std::string::npos) return "quebra de linha no corpo";
  return {};
}


// The names of a JSON batch of packed documents (gzip, Base64) in a carrier: the batch's key in the
// request, the keys of the answer, of each message and of the issued note's key.
struct FormaLoteEmpacotado {
  const char* lote;          // the request's only key, the batch
  const char* dataHora;      // the answer's processing time
  const char* loteResposta;  // the answer's list, one item per document
  const char* codigo;        // each message's code, description and complement
  const char* descricao;
  const char* complemento;
  const char* chave;         // the issued note's access key
};

// A carrier's answer to a JSON batch of packed documents: the request, once `AConferir` took it
// (its refusal text, empty when taken), is one object whose only key is the batch; each document
// unpacked is issued by `AEmitir`; the answer lists per document its messages ("Erros") or its id
// (`AId`), key and the NFS-e the city issued packed the same way. A body that is not that object
// is refused whole.
inline CannedResponse RespostaLoteEmpacotado(
    const RecordedRequest& APedido, const FormaLoteEmpacotado& AForma,
    const std::function<std::string(const RecordedRequest&)>& AConferir,
    const std::function<TServicoNacionalDeTeste::Emissao(const std::string&)>& AEmitir,
    const std::function<std::string(const TServicoNacionalDeTeste::Emissao&)>& AId) {
  using foundation::TOrvoJSONArray;
  using foundation::TOrvoJSONObject;
  const auto mensagens = [&AForma](const std::string& ACodigo, const std::string& ADescricao,
                                   const std::string& AComplemento) {
    auto erro = std::make_unique<TOrvoJSONObject>();
    erro->AddPair(AForma.codigo, ACodigo);
    erro->AddPair(AForma.descricao, ADescricao);
    erro->AddPair(AForma.complemento, AComplemento);
    TOrvoJSONArray erros;
    erros.AddElementJSON(std::move(erro));
    return erros.ToJSON();
  };
  std::vector<std::string> documentos;
  try {
    if (const std::string e = AConferir(APedido); !e.empty()) throw std::runtime_error(e);
    auto corpo = TOrvoJSONObject::Parse(APedido.body);
    if (corpo->Count() != 1 || !corpo->IsJSONArray(AForma.lote)) throw std::runtime_error("corpo sem o lote");
    TOrvoJSONArray* lote = corpo->GetAsJSONArray(AForma.lote);
    for (int i = 0; i < lote->Count(); ++i)
      documentos.push_back(foundation::DescomprimirTexto(foundation::DecodeBase64(lote->Items(i))));
    if (documentos.empty()) throw std::runtime_error("lote vazio");
  } catch (const std::exception& e) {
    TOrvoJSONObject resposta;
    resposta.AddPairJSONArray("Erros", mensagens(codigo::kCorpo, std::string("Corpo invalido: ") + e.what(), ""));
    return RespostaJson(resposta.ToJSON(), 400);
  }
  TOrvoJSONObject resposta;
  resposta.AddPair(AForma.dataHora, orvo::testing::dfe::Agora());
  TOrvoJSONArray itens;
  for (const std::string& documento : documentos) {
    const TServicoNacionalDeTeste::Emissao r = AEmitir(documento);
    auto item = std::make_unique<TOrvoJSONObject>();
    if (!r.Emitida()) {
      item->AddPairJSONArray("Erros", mensagens(r.codigo, r.descricao, r.complemento));
    } else {
      item->AddPair("id", AId(r));
      item->AddPair(AForma.chave, r.chave);
      item->AddPair("xmlGZipB64", EmpacotarNacional(r.nfse));
    }
    itens.AddElementJSON(std::move(item));
  }
  resposta.AddPairJSONArray(AForma.loteResposta, itens.ToJSON());
  return RespostaJson(resposta.ToJSON());
}

}  // namespace orvo::nfse::teste
