// nfse/providers/cidades_api_propria_linhas_b_test_support.h — more rows of the generic own-API city
// (nfse/providers/cidade_api_propria_generica_test_support.h): providers whose own API publishes a
// schema of its own beside the national one, which their city checks what it receives against.
// Each city is a municipality the built-in table gives that provider-version where one exists, else
// one it serves with no provider, whose section in the service's table names the provider, the
// version and the own API, as a shop there does with its own table file.
#pragma once
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "foundation/util_xmlhtml.h"
#include "nfse/providers/cidade_api_propria_generica_test_support.h"
#include "nfse/providers/issnet/nfse_provider_issnet204.h"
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

// Betha's carrier: SOAP 1.1, the SOAP action naming the operation below
// "http://www.betha.com.br/e-nota-dps-service/". "RecepcionarDps": "dps:RecepcionarDpsEnvio"
// holding the prefixed DPS in Betha's namespace, checked against Betha's published schema; the DPS
// is signed as the national DPS it stands for (the national namespace on the prefix, version
// "1.01", identifier attribute "id"), which the city rebuilds to verify the signature before it
// converts the DPS. The answer is Betha's receipt ("RecepcionarDpsResposta": protocol, reception
// time, status, the refusal's "listaMensagens"), which names no note. "ConsultarStatusDpsEnvio":
// the receipt's protocol, the issuer's document, the municipality and the integration, checked
// against the same schema; the answer "ConsultarStatusDpsResposta" with the emission's group (the
// DPS id, the note's key and number, the DPS number and series). The receipts are kept while the
// service runs; the notes themselves in the city's records.
inline void RotasBethaApi(CidadeApiPropria& ACidade) {
  struct Recibo {
    std::string emitente, idDps, chave, numero, numeroDps, serieDps, recebimento;
  };
  struct Recibos {
    std::mutex trava;
    std::map<std::string, Recibo> porProtocolo;
    int ultimo = 0;
  };
  auto recibos = std::make_shared<Recibos>();
  ACidade.Rota("/betha", [&ACidade, recibos](const RecordedRequest& APedido) {
    static const std::string kNs = "http://www.betha.com.br/e-nota-dps";
    static const std::string kAcao = "http://www.betha.com.br/e-nota-dps-service/";
    const fs::path esquema = PastaEsquemasDoProvedor("Betha/1.00-API") / "nfse_dps_v01.xsd";
    const auto resposta = [](const std::string& AElemento, const std::string& AConteudo) {
      return CannedResponse::Text(orvo::testing::RespostaSoap(1, AElemento, "xmlns=\"" + kNs + "\"", "", AConteudo,
                                                              orvo::testing::Carga::Inline),
                                  "text/xml; charset=utf-8");
    };
    const auto mensagens = [](const std::string& ACodigo, const std::string& ATexto) {
      return "<listaMensagens><mensagem><codigo>" + foundation::TraduzirEntidadesXml(ACodigo) + "</codigo><mensagem>" +
             foundation::TraduzirEntidadesXml(ATexto) + "</mensagem></mensagem></listaMensagens>";
    };
    const auto recibo = [&](const std::string& AProtocolo, const std::string& AStatus, const std::string& ALista) {
      return resposta("RecepcionarDpsResposta", "<protocolo>" + AProtocolo + "</protocolo><dhRecebimento>" +
                                                    orvo::testing::dfe::Agora() + "</dhRecebimento><status>" + AStatus +
                                                    "</status>" + ALista);
    };
    const auto situacao = [&](const std::string& AProtocolo, const std::string& AStatus, const std::string& ARecebimento,
                              const std::string& AResto) {
      return resposta("ConsultarStatusDpsResposta", "<statusProcessamento>" + AStatus +
                                                        "</statusProcessamento><dataHoraRecebimento>" + ARecebimento +
                                                        "</dataHoraRecebimento><protocolo>" +
                                                        foundation::TraduzirEntidadesXml(AProtocolo) + "</protocolo>" +
                                                        AResto);
    };
    // The operation's message with Betha's namespace declared on it, as its schema reads it.
    const auto mensagem = [&APedido](const std::string& AElemento) {
      const size_t inicio = APedido.body.find("<dps:" + AElemento);
      const size_t fim = APedido.body.find("</dps:" + AElemento + ">");
      if (inicio == std::string::npos || fim == std::string::npos || fim < inicio) return std::string();
      std::string m = APedido.body.substr(inicio, fim + AElemento.size() + 7 - inicio);
      const size_t abre = m.find('>');
      if (m.substr(0, abre).find("xmlns:dps=") == std::string::npos)
        m.insert(5 + AElemento.size(), " xmlns:dps=\"" + kNs + "\"");
      return m;
    };
    std::string acao = APedido.Header("SOAPAction");
    if (acao.size() >= 2 && acao.front() == '"' && acao.back() == '"') acao = acao.substr(1, acao.size() - 2);
    if (APedido.method == "POST" && acao == kAcao + "ConsultarStatusDpsEnvio") {
      const std::string m = mensagem("ConsultarStatusDpsEnvio");
      const std::string protocolo = ElementoDoXml(m, "protocolo");
      const std::string agora = orvo::testing::dfe::Agora();
      if (m.empty()) return situacao(protocolo, "ERRO", agora, mensagens(codigo::kCorpo, "Mensagem fora do leiaute"));
      if (const std::string e = orvo::testing::ConferirEsquema(m, esquema); !e.empty())
        return situacao(protocolo, "ERRO", agora, mensagens(codigo::kEsquema, "Mensagem fora do leiaute: " + e));
      std::lock_guard<std::mutex> t(recibos->trava);
      const auto it = recibos->porProtocolo.find(protocolo);
      if (it == recibos->porProtocolo.end() || it->second.emitente != ElementoDoXml(m, "cpfCnpjPrestador") ||
          ElementoDoXml(m, "codigoIbge") != ACidade.Linha().codigoIBGE || ElementoDoXml(m, "tpAmb") != "2")
        return situacao(protocolo, "ERRO", agora,
                        mensagens(codigo::kNfseDesconhecida, "Protocolo " + protocolo +
                                                                 " não encontrado para este prestador neste município"));
      if (ElementoDoXml(m, "tipoIntegracao") != "EMISSAO")
        return situacao(protocolo, "ERRO", it->second.recebimento,
                        mensagens(codigo::kEventoNaoTratado, "O protocolo " + protocolo + " é de uma emissão"));
      const Recibo& r = it->second;
      return situacao(protocolo, "PROCESSADO", r.recebimento,
                      "<emissao><idDps>" + r.idDps + "</idDps><chaveAcesso>" + r.chave + "</chaveAcesso><numeroDps>" +
                          r.numeroDps + "</numeroDps><serieDps>" + foundation::TraduzirEntidadesXml(r.serieDps) +
                          "</serieDps><numeroNotaFiscal>" + r.numero + "</numeroNotaFiscal></emissao>");
    }
    if (APedido.method != "POST" || acao != kAcao + "RecepcionarDps")
      return orvo::testing::FalhaSoap(1, "soap:Client", "Operacao desconhecida (SOAPAction " + acao + ")", true);
    const std::string m = mensagem("RecepcionarDpsEnvio");
    if (m.empty()) return recibo("", "ERRO", mensagens(codigo::kCorpo, "Mensagem fora do leiaute: dps:RecepcionarDpsEnvio"));
    if (const std::string e = orvo::testing::ConferirEsquema(m, esquema); !e.empty())
      return recibo("", "ERRO", mensagens(codigo::kEsquema, "DPS fora do leiaute: " + e));
    // Betha's schema gives the service's description no size; the note it becomes is the national
    // one, whose description takes 2000 characters at most.
    {
      const std::string descricao =
          std::regex_replace(ElementoDoXml(m, "xDescServ"), std::regex("&[#A-Za-z0-9]+;"), "x");
      const auto caracteres = std::count_if(descricao.begin(), descricao.end(),
                                            [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
      if (caracteres > 2000)
        return recibo("", "ERRO",
                      mensagens(codigo::kEsquema, "DPS fora do leiaute: xDescServ com " + std::to_string(caracteres) +
                                                      " caracteres (no máximo 2000)"));
    }
    // The DPS as it was signed, and as the environment reads it.
    std::smatch raiz;
    const size_t fim = m.rfind("</dps:DPS>");
    if (!std::regex_search(m, raiz, std::regex("<dps:DPS(\\s[^>]*)?>")) || fim == std::string::npos)
      return recibo("", "ERRO", mensagens(codigo::kCorpo, "Mensagem fora do leiaute: dps:DPS"));
    const size_t de = static_cast<size_t>(raiz.position(0) + raiz.length(0));
    const std::string conteudo = m.substr(de, fim - de);
    const std::string assinada =
        std::string("<dps:DPS xmlns:dps=\"") + kNsNacional + "\" versao=\"1.01\">" + conteudo + "</dps:DPS>";
    std::string lida = std::regex_replace(conteudo, std::regex("<(/?)dps:"), "<$1");
    lida = std::regex_replace(lida, std::regex("<infDPS id="), "<infDPS Id=");
    lida = std::string("<DPS xmlns=\"") + kNsNacional + "\" versao=\"1.01\">" + lida + "</DPS>";
    const TServicoNacionalDeTeste::Emissao r = ACidade.Servico().EmitirDpsDoEsquemaDoProvedor(assinada, lida, "id");
    if (!r.Emitida())
      return recibo("", "ERRO", mensagens(r.codigo, r.descricao + (r.complemento.empty() ? "" : ": " + r.complemento)));
    const size_t prest = lida.find("<prest>");
    const std::string grupo = prest == std::string::npos ? std::string() : lida.substr(prest);
    Recibo novo{ElementoDoXml(grupo, "CNPJ").empty() ? ElementoDoXml(grupo, "CPF") : ElementoDoXml(grupo, "CNPJ"),
                r.idDps, r.chave, r.numero, ElementoDoXml(lida, "nDPS"), ElementoDoXml(lida, "serie"),
                orvo::testing::dfe::Agora()};
    std::lock_guard<std::mutex> t(recibos->trava);
    const std::string protocolo = "BETHA-" + std::to_string(++recibos->ultimo) + "-" + r.chave.substr(r.chave.size() - 8);
    recibos->porProtocolo[protocolo] = std::move(novo);
    return recibo(protocolo, "RECEBIDO", "");
  });
}

// ISSNet's carrier: SOAP 1.1, "nfse:RecepcionarLoteDpsSincrono" (the national namespace on the
// envelope) holding the header and, in "nfseDadosMsg", "EnviarLoteDpsSincronoEnvio" with the batch
// of signed DPS, the whole message checked against ISSNet's published schema; each DPS, in the
// national namespace the message declares, verified and converted as the national environment
// does, its Id composed with ISSNet's homologation test city, Campo Grande/MS, as ISSNet's
// homologation composes every test DPS's. The answer "EnviarLoteDpsSincronoResposta": the batch's
// number, the reception time and the protocol, then the notes ("ListaNfse", a "CompNfse" each, its
// NFS-e under "Nfse" as the schema names it) or the refusal ("ListaMensagemRetorno").
inline void RotasISSNetApi(CidadeApiPropria& ACidade) {
  ACidade.Rota("/issnetapi", [&ACidade](const RecordedRequest& APedido) {
    static const std::string kNs = kNsNacional;
    const fs::path esquema = PastaEsquemasDoProvedor("ISSNet/1.00-API-libxml2") / "schema_v101.xsd";
    const auto resposta = [](const std::string& AConteudo) {
      return CannedResponse::Text(
          orvo::testing::RespostaSoap(1, "nfse:RecepcionarLoteDpsSincronoResponse", "xmlns:nfse=\"" + kNs + "\"", "",
                                      "<EnviarLoteDpsSincronoResposta xmlns=\"" + kNs + "\">" + AConteudo +
                                          "</EnviarLoteDpsSincronoResposta>",
                                      orvo::testing::Carga::Inline),
          "text/xml; charset=utf-8");
    };
    const auto recusa = [&](const std::string& ACodigo, const std::string& ATexto) {
      return resposta("<ListaMensagemRetorno><MensagemRetorno><Codigo>" + foundation::TraduzirEntidadesXml(ACodigo) +
                      "</Codigo><Mensagem>" + foundation::TraduzirEntidadesXml(ATexto.substr(0, 2000)) +
                      "</Mensagem></MensagemRetorno></ListaMensagemRetorno>");
    };
    std::string acao = APedido.Header("SOAPAction");
    if (acao.size() >= 2 && acao.front() == '"' && acao.back() == '"') acao = acao.substr(1, acao.size() - 2);
    if (APedido.method != "POST" || !acao.ends_with("RecepcionarLoteDpsSincrono"))
      return orvo::testing::FalhaSoap(1, "soap:Client", "Operacao desconhecida (SOAPAction " + acao + ")", true);
    const std::string m = DocumentoDoPedido(APedido.body, "EnviarLoteDpsSincronoEnvio");
    if (m.empty() || m.find("xmlns=\"" + kNs + "\"") == std::string::npos)
      return recusa(codigo::kCorpo, "Mensagem fora do leiaute: EnviarLoteDpsSincronoEnvio no namespace " + kNs);
    if (const std::string e = orvo::testing::ConferirEsquema(m, esquema); !e.empty())
      return recusa(codigo::kEsquema, "Lote fora do leiaute: " + e);
    std::string notas;
    static const std::regex kDps("<DPS[ >][\\s\\S]*?</DPS>");
    for (auto it = std::sregex_iterator(m.begin(), m.end(), kDps); it != std::sregex_iterator(); ++it) {
      std::string dps = it->str();
      dps.insert(4, " xmlns=\"" + kNs + "\"");
      const TServicoNacionalDeTeste::Emissao r = ACidade.Servico().EmitirDps(dps, true, {}, kMunicipioHomologacaoISSNet);
      if (!r.Emitida()) return recusa(r.codigo, r.descricao + (r.complemento.empty() ? "" : ": " + r.complemento));
      // The national NFS-e under the name ISSNet's schema gives it in the list.
      std::string nfse = r.nfse.substr(r.nfse.find("<NFSe"));
      nfse.replace(0, 5, "<Nfse");
      nfse.replace(nfse.rfind("</NFSe>"), 7, "</Nfse>");
      notas += "<CompNfse>" + nfse + "</CompNfse>";
    }
    if (notas.empty()) return recusa(codigo::kCorpo, "Lote sem DPS");
    return resposta("<NumeroLote>" + ElementoDoXml(m, "NumeroLote") + "</NumeroLote><DataRecebimento>" +
                    orvo::testing::dfe::Agora() + "</DataRecebimento><Protocolo>ISSNET-" +
                    ElementoDoXml(m, "NumeroLote") + "</Protocolo><ListaNfse>" + notas + "</ListaNfse>");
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
  // Betha: its own DPS message in its SOAP service, the note named by the status query of the
  // receipt's protocol (Mantena, Betha's own API in the built-in table).
  l.push_back({.provedor = TnfseProvedor::proBetha,
               .versao = TVersaoNFSe::ve100,
               .secao = "Betha",
               .versaoTabela = "1.01",
               .codigoIBGE = "3139607",
               .nome = "Mantena",
               .uf = "MG",
               .registros = "nfse-betha-api",
               .enderecos = {{"Recepcionar", "/betha"}, {"GerarNFSe", "/betha"}, {"ConsultarSituacao", "/betha"}},
               .semDocumentoNoEnvio = true,
               .rotas = RotasBethaApi});
  // ISSNet: its batch of DPS in its SOAP service, answered with the notes (no municipality of the
  // built-in table is on ISSNet's own API: Sidrolandia/MS has no provider there).
  l.push_back({.provedor = TnfseProvedor::proISSNet,
               .versao = TVersaoNFSe::ve100,
               .secao = "ISSNet",
               .versaoTabela = "1.01",
               .codigoIBGE = "5007901",
               .nome = "Sidrolandia",
               .uf = "MS",
               .registros = "nfse-issnet-api",
               .enderecos = {{"Recepcionar", "/issnetapi"}, {"RecepcionarSincrono", "/issnetapi"}, {"GerarNFSe", "/issnetapi"}},
               .rotas = RotasISSNetApi});
  return l;
}

}  // namespace orvo::nfse::teste
