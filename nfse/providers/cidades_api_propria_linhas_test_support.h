// nfse/providers/cidades_api_propria_linhas_test_support.h — the rows of the generic own-API city
// (nfse/providers/cidade_api_propria_generica_test_support.h): one per provider-version whose own
// API carries the national DPS, each in its municipality with what its client sends and reads.
//
// A provider the built-in municipality table gives a municipality on its own API (Infisc's Campo
// Bom) has its city there. The others have none in the built-in table: their city is a municipality
// the built-in table serves with no provider at all, whose section in the service's table file names
// the provider, the version and the own API, as a shop there does with its own table file.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/compress.h"
#include "foundation/json.h"
#include "foundation/util_bytes.h"
#include "foundation/util_xmlhtml.h"

#include "nfse/providers/cidade_api_propria_generica_test_support.h"
#include "nfse/providers/cidades_api_propria_linhas_b_test_support.h"
#include "nfse/providers/cidades_api_propria_nfse_test_support.h"
#include "nfse/providers/cidades_estradas_test_support.h"
#include "tests/support/servico_municipal.h"

namespace orvo::nfse::teste {

// The access key the EL city gave the test company (its token).
inline constexpr const char* kChaveAcessoELApi = "el-token-homologacao-21";
// The web-service login the ModernizacaoPublica city knows (the example's [ide] UsuarioWeb and
// SenhaWeb).
inline constexpr const char* kUsuarioModernizacaoPublica = "loja.teste";
inline constexpr const char* kSenhaModernizacaoPublica = "senha-homologacao-7";

// SpeedGov's carrier: the signed DPS posted as XML on one line to "<base>/v101"; the national JSON
// answer, a refusal as SpeedGov's list of error objects.
inline void RotasSpeedGov(CidadeApiPropria& ACidade) {
  ACidade.Rota("/speedgov/v101", [&ACidade](const RecordedRequest& APedido) {
    const auto recusa = [](const std::string& ACodigo, const std::string& AMensagem, const std::string& ADetalhes) {
      foundation::TOrvoJSONObject erro;
      erro.AddPair("codigo_erro", ACodigo);
      erro.AddPair("mensagem", AMensagem);
      erro.AddPair("detalhes", ADetalhes);
      return RespostaJson("[" + erro.ToJSON() + "]", 400);
    };
    if (const std::string e = XmlNaLinha(APedido); !e.empty()) return recusa("E0001", e, "");
    const TServicoNacionalDeTeste::Emissao r = ACidade.Servico().EmitirDps(APedido.body);
    if (!r.Emitida()) return recusa(r.codigo, r.descricao, r.complemento);
    return TServicoNacionalDeTeste::RespostaDaEmissao(r);
  });
}

// ModernizacaoPublica's carrier: the signed DPS posted as XML on one line to the operation's
// address itself, the login in "Authorization: Basic"; the answer an object with the key and the
// NFS-e ("chave_acesso", "xml"), a refusal {"sucesso":"false","mensagem":"<code> <text>"}.
inline void RotasModernizacaoPublica(CidadeApiPropria& ACidade) {
  ACidade.Rota("/modernizacaopublica/nfse", [&ACidade](const RecordedRequest& APedido) {
    const auto recusa = [](const std::string& AMensagem) {
      foundation::TOrvoJSONObject corpo;
      corpo.AddPair("sucesso", "false");
      corpo.AddPair("mensagem", AMensagem);
      return RespostaJson(corpo.ToJSON(), 400);
    };
    if (const std::string e = XmlNaLinha(APedido, "application/json"); !e.empty()) return recusa(e);
    const TServicoNacionalDeTeste::Emissao r = ACidade.Servico().EmitirDps(APedido.body);
    if (!r.Emitida()) return recusa(r.codigo + " " + r.descricao);
    foundation::TOrvoJSONObject corpo;
    corpo.AddPair("sucesso", "true");
    corpo.AddPair("chave_acesso", r.chave);
    corpo.AddPair("xml", r.nfse);
    return RespostaJson(corpo.ToJSON(), 200);
  });
}

// Pronim's carrier: {"loteXmlGZipB64":[…]} posted to "<base>/EnviarSincrono", one signed DPS
// packed (gzip, Base64) per element; the answer {"lote":[…]} with, per DPS, its messages ("Erros")
// or its id, key and NFS-e packed the same way.
inline void RotasPronim(CidadeApiPropria& ACidade) {
  ACidade.Rota("/pronim/EnviarSincrono", [&ACidade](const RecordedRequest& APedido) {
    return RespostaLoteEmpacotado(
        APedido,
        {"loteXmlGZipB64", "dataHoraProcessamento", "lote", "codigo", "descricao", "complemento", "chaveAcesso"},
        [](const RecordedRequest& p) { return p.method == "POST" ? std::string() : "metodo " + p.method; },
        [&ACidade](const std::string& ADps) { return ACidade.Servico().EmitirDps(ADps); },
        [](const TServicoNacionalDeTeste::Emissao& r) { return r.idDps; });
  });
}

// ISSDigital's carrier: SOAP 1.1 "ws:RecepcionarDps" with the signed DPS in CDATA in "xml"; the
// answer "retornoNFSe" escaped in "return": the messages ("erros"/"erro") or the note's number
// and key ("emissao"), without the NFS-e document.
inline void RotasISSDigital(CidadeApiPropria& ACidade) {
  ACidade.Rota("/issdigital/Recepcionar", [&ACidade](const RecordedRequest& APedido) {
    const auto retorno = [](const std::string& AConteudo) {
      CannedResponse r = CannedResponse::Text(
          orvo::testing::RespostaSoap(1, "ns1:RecepcionarDpsResponse", "xmlns:ns1=\"urn:issdigital:nfse:ws\"", "return",
                                      "<retornoNFSe><dhRecebimento>" + orvo::testing::dfe::Agora() +
                                          "</dhRecebimento>" + AConteudo + "</retornoNFSe>",
                                      orvo::testing::Carga::Escapada),
          "text/xml; charset=utf-8");
      return r;
    };
    const auto recusa = [&](const std::string& ACodigo, const std::string& ATexto) {
      return retorno("<erros><erro><codigo>" + foundation::TraduzirEntidadesXml(ACodigo) + "</codigo><descricao>" +
                     foundation::TraduzirEntidadesXml(ATexto) + "</descricao></erro></erros>");
    };
    const size_t cdata = APedido.body.find("<ws:RecepcionarDps><xml><![CDATA[");
    const std::string dps = DocumentoDoPedido(APedido.body, "DPS");
    if (APedido.method != "POST" || cdata == std::string::npos || dps.empty())
      return recusa(codigo::kCorpo, "Mensagem fora do leiaute: ws:RecepcionarDps com a DPS em CDATA em xml");
    const TServicoNacionalDeTeste::Emissao r = ACidade.Servico().EmitirDps(dps);
    if (!r.Emitida()) return recusa(r.codigo, r.descricao + (r.complemento.empty() ? "" : ": " + r.complemento));
    return retorno("<protocolo>" + r.chave + "</protocolo><status>1</status><emissao><idDps>" + r.idDps +
                   "</idDps><chaveAcesso>" + r.chave + "</chaveAcesso><numeroDps>" + ElementoDoXml(dps, "nDPS") +
                   "</numeroDps><serieDps>" + ElementoDoXml(dps, "serie") + "</serieDps><numeroNotaFiscal>" +
                   r.numero + "</numeroNotaFiscal></emissao>");
  });
}

// Fiorilli's carrier (1.01): SOAP 1.1, the signed DPS in the national namespace inside
// "fio:RecepcionarDpsEnvio" (one) or an "nfse:LoteDps" of "fio:RecepcionarLoteDpsSincronoEnvio"
// (answered at once) or of "fio:RecepcionarLoteDpsEnvio" (the asynchronous batch: answered with its
// protocol alone, its DPS converted when "fio:ConsultarLoteDpsEnvio" first asks for it by that
// protocol, the issuer's document and registration the batch's); the answer "<operation>Resposta"
// holding the reception time and protocol and the NFS-e (the batch query's "Situacao" and
// "ListaNfse"), or the messages ("ListaMensagens"/"mensagem" with "Codigo" and "Mensagem"). A batch
// is refused whole when its count is not its list's, it holds no DPS or its issuer is not each
// DPS's provider.
inline void RotasFiorilli101(CidadeApiPropria& ACidade) {
  struct Lote {
    std::string cnpj, im;
    std::vector<std::string> dps;
    bool convertido = false;
    std::string resposta;  // the batch query's answer once its DPS were converted
  };
  struct Lotes {
    std::mutex trava;
    std::map<std::string, Lote> porProtocolo;
    int ultimo = 0;
  };
  auto lotes = std::make_shared<Lotes>();
  ACidade.Rota("/fiorilli", [&ACidade, lotes](const RecordedRequest& APedido) {
    std::string operacao;
    for (const char* o : {"RecepcionarLoteDpsSincrono", "RecepcionarLoteDps", "RecepcionarDps", "ConsultarLoteDps"})
      if (operacao.empty() && APedido.body.find(std::string("<fio:") + o + "Envio") != std::string::npos) operacao = o;
    const auto resposta = [&](const std::string& AConteudo) {
      return CannedResponse::Text(
          orvo::testing::RespostaSoap(
              1, "ns2:" + (operacao.empty() ? std::string("Recepcionar") : operacao) + "Resposta",
              "xmlns:ns2=\"http://www.fiorilli.com.br/nfse-nacional\"", "",
              "<DataRecebimento>" + orvo::testing::dfe::Agora() + "</DataRecebimento>" + AConteudo,
              orvo::testing::Carga::Inline),
          "text/xml; charset=utf-8");
    };
    const auto mensagem = [](const std::string& ACodigo, const std::string& ATexto) {
      return "<ListaMensagens><mensagem><Codigo>" + foundation::TraduzirEntidadesXml(ACodigo) + "</Codigo><Mensagem>" +
             foundation::TraduzirEntidadesXml(ATexto) + "</Mensagem></mensagem></ListaMensagens>";
    };
    const auto recusa = [&](const std::string& ACodigo, const std::string& ATexto) {
      return resposta(mensagem(ACodigo, ATexto));
    };
    const auto foraDoLeiaute = [&] {
      return recusa(codigo::kCorpo, "Mensagem fora do leiaute: uma DPS em fio:RecepcionarDpsEnvio, um nfse:LoteDps em "
                                    "fio:RecepcionarLoteDpsSincronoEnvio ou fio:RecepcionarLoteDpsEnvio, ou "
                                    "fio:ConsultarLoteDpsEnvio com o documento, a inscrição e o protocolo");
    };
    if (APedido.method != "POST" || operacao.empty()) return foraDoLeiaute();
    if (operacao == "ConsultarLoteDps") {
      const std::string protocolo = ElementoDoXml(APedido.body, "Protocolo");
      const std::string documento = ElementoDoXml(APedido.body, "CNPJ").empty() ? ElementoDoXml(APedido.body, "CPF")
                                                                                : ElementoDoXml(APedido.body, "CNPJ");
      if (protocolo.empty() || documento.empty()) return foraDoLeiaute();
      std::lock_guard<std::mutex> t(lotes->trava);
      const auto it = lotes->porProtocolo.find(protocolo);
      if (it == lotes->porProtocolo.end() || it->second.cnpj != documento ||
          it->second.im != ElementoDoXml(APedido.body, "IM"))
        return recusa("E0002", "Lote não encontrado para o protocolo " + protocolo + " deste contribuinte.");
      Lote& lote = it->second;
      if (!lote.convertido) {
        std::string notas, mensagens;
        for (const std::string& dps : lote.dps) {
          const TServicoNacionalDeTeste::Emissao r = ACidade.Servico().EmitirDps(dps);
          if (r.Emitida())
            notas += r.nfse;
          else
            mensagens += "<mensagem><Codigo>" + foundation::TraduzirEntidadesXml(r.codigo) + "</Codigo><Mensagem>" +
                         foundation::TraduzirEntidadesXml(r.descricao + (r.complemento.empty() ? "" : ": " + r.complemento)) +
                         "</Mensagem></mensagem>";
        }
        lote.resposta = mensagens.empty() ? "<Situacao>4</Situacao><ListaNfse>" + notas + "</ListaNfse>"
                                          : "<Situacao>3</Situacao><ListaMensagens>" + mensagens + "</ListaMensagens>";
        lote.convertido = true;
      }
      return resposta("<Protocolo>" + protocolo + "</Protocolo>" + lote.resposta);
    }
    if (operacao == "RecepcionarDps") {
      const std::string dps = DocumentoDoPedido(APedido.body, "DPS");
      if (dps.empty() || dps.find("<DPS", 1) != std::string::npos) return foraDoLeiaute();
      const TServicoNacionalDeTeste::Emissao r = ACidade.Servico().EmitirDps(dps);
      if (!r.Emitida()) return recusa(r.codigo, r.descricao + (r.complemento.empty() ? "" : ": " + r.complemento));
      return resposta("<Protocolo>" + r.chave + "</Protocolo>" + r.nfse);
    }
    // A batch: its DPS one by one, the count and the issuer the batch's.
    const std::string lista = DocumentoDoPedido(APedido.body, "nfse:ListaDps");
    std::vector<std::string> dps;
    for (size_t p = lista.find("<DPS"); p != std::string::npos; p = lista.find("<DPS", p + 1)) {
      const size_t fim = lista.find("</DPS>", p);
      if (fim == std::string::npos) return foraDoLeiaute();
      dps.push_back(lista.substr(p, fim + 6 - p));
      p = fim;
    }
    const std::string quantidade = ElementoDoXml(APedido.body, "QuantidadeDps");
    const std::string cnpj = ElementoDoXml(APedido.body, "CNPJ"), im = ElementoDoXml(APedido.body, "IM");
    if (dps.empty() || ElementoDoXml(APedido.body, "NumeroLote").empty() || quantidade != std::to_string(dps.size()))
      return foraDoLeiaute();
    for (const std::string& d : dps) {
      const size_t prest = d.find("<prest>");
      if (prest == std::string::npos || ElementoDoXml(d.substr(prest), "CNPJ") != cnpj)
        return recusa("E0003", "O CNPJ do lote (" + cnpj + ") não é o do prestador de cada DPS.");
    }
    if (operacao == "RecepcionarLoteDpsSincrono") {
      if (dps.size() != 1) return foraDoLeiaute();
      const TServicoNacionalDeTeste::Emissao r = ACidade.Servico().EmitirDps(dps[0]);
      if (!r.Emitida()) return recusa(r.codigo, r.descricao + (r.complemento.empty() ? "" : ": " + r.complemento));
      return resposta("<Protocolo>" + r.chave + "</Protocolo>" + r.nfse);
    }
    std::lock_guard<std::mutex> t(lotes->trava);
    const std::string protocolo = "FIO" + std::to_string(++lotes->ultimo);
    lotes->porProtocolo[protocolo] = Lote{cnpj, im, std::move(dps), false, {}};
    return resposta("<Protocolo>" + protocolo + "</Protocolo>");
  });
}

// Coplan's carrier: its toolkit's SOAP 1.1 operations, "trib:nfse_web.GERARNFSE" (one signed DPS in
// "GerarNfseEnvio") and "trib:nfse_web.RECEPCIONARLOTEDPSSINCRONO" (the "LoteDps" of
// "EnviarLoteDpsSincronoEnvio", whose DPS the client sends unsigned: the batch's provider and each
// DPS's issuer must then be the holder of the connection's certificate), each holding
// "trib:<Operation>request" with the header and the message in CDATA ("trib1:nfseCabecMsg",
// "trib1:nfseDadosMsg"), the message in the national namespace. Every DPS travels as a bare "<DPS>"
// root inheriting the message's namespace: the city puts it back under the national root with the
// version the municipality's section names before checking it. The answer, in CDATA in "outputXML"
// of "trib:<Operation>requestresponse", is the ABRASF reply ("GerarNfseResposta",
// "EnviarLoteDpsSincronoResposta") holding the national NFS-e in "ListaNfse/CompNfse", or the city's
// messages ("ListaMensagemRetorno/MensagemRetorno" with "Codigo" and "Mensagem").
inline void RotasCoplanApi(CidadeApiPropria& ACidade) {
  ACidade.Rota("/coplan-api", [&ACidade](const RecordedRequest& APedido) {
    struct Operacao {
      const char *elemento, *acao, *requisicao, *envio, *resposta;
      bool assinada;
    };
    static const Operacao kOperacoes[] = {
        {"trib:nfse_web.GERARNFSE", "Tributarioaction/ANFSE_WEB.GERARNFSE", "Gerarnfserequest", "GerarNfseEnvio",
         "GerarNfseResposta", true},
        {"trib:nfse_web.RECEPCIONARLOTEDPSSINCRONO", "Tributarioaction/ANFSE_WEB.RECEPCIONARLOTEDPSSINCRONO",
         "Recepcionarlotedpssincronorequest", "EnviarLoteDpsSincronoEnvio", "EnviarLoteDpsSincronoResposta", false},
    };
    const orvo::testing::PedidoGravado pedido = orvo::testing::LerPedido(APedido);
    const Operacao* op = nullptr;
    for (const Operacao& o : kOperacoes)
      if (pedido.elemento == o.elemento) op = &o;
    std::string acao = APedido.Header("SOAPAction");
    if (acao.size() >= 2 && acao.front() == '"' && acao.back() == '"') acao = acao.substr(1, acao.size() - 2);
    if (APedido.method != "POST" || op == nullptr || acao != op->acao)
      return orvo::testing::FalhaSoap(11, "soap:Client",
                                      "Operacao desconhecida: " + pedido.elemento + " (SOAPAction " + acao + ")", true);
    const auto resposta = [op](const std::string& AConteudo) {
      return CannedResponse::Text(
          orvo::testing::RespostaSoap(11, std::string("trib:") + op->requisicao + "response", "xmlns:trib=\"Tributario\"",
                                      "outputXML",
                                      std::string("<") + op->resposta + "><DataRecebimento>" +
                                          orvo::testing::dfe::Agora() + "</DataRecebimento>" + AConteudo + "</" +
                                          op->resposta + ">",
                                      orvo::testing::Carga::CDATA),
          "text/xml; charset=utf-8");
    };
    const auto mensagem = [](const std::string& ACodigo, const std::string& ATexto) {
      return "<MensagemRetorno><Codigo>" + foundation::TraduzirEntidadesXml(ACodigo) + "</Codigo><Mensagem>" +
             foundation::TraduzirEntidadesXml(ATexto) + "</Mensagem></MensagemRetorno>";
    };
    const auto recusa = [&](const std::string& ACodigo, const std::string& ATexto) {
      return resposta("<ListaMensagemRetorno>" + mensagem(ACodigo, ATexto) + "</ListaMensagemRetorno>");
    };

    std::string motivo;
    const std::string msg = orvo::testing::Desempacotar(
        APedido, orvo::testing::Carregador{"nfseDadosMsg", orvo::testing::Embalagem::CDATA, ""}, motivo);
    if (!motivo.empty()) return recusa(codigo::kCorpo, "Mensagem fora do leiaute: " + motivo);
    if (!msg.starts_with(std::string("<") + op->envio + " xmlns=\"" + kNsNacional + "\""))
      return recusa(codigo::kCorpo,
                    std::string("Mensagem fora do leiaute: ") + op->envio + " no namespace " + kNsNacional);
    // Each DPS put back under its national root.
    std::vector<std::string> documentos;
    for (size_t i = msg.find("<DPS"); i != std::string::npos; i = msg.find("<DPS", i + 1)) {
      if (msg[i + 4] != '>' && msg[i + 4] != ' ') continue;
      const size_t abre = msg.find('>', i), fecha = msg.find("</DPS>", i);
      if (abre == std::string::npos || fecha == std::string::npos || fecha < abre)
        return recusa(codigo::kCorpo, "Mensagem fora do leiaute: DPS sem fim");
      documentos.push_back(std::string("<DPS xmlns=\"") + kNsNacional + "\" versao=\"" + ACidade.Linha().versaoTabela +
                           "\">" + msg.substr(abre + 1, fecha - abre - 1) + "</DPS>");
      i = fecha;
    }
    if (documentos.empty()) return recusa(codigo::kCorpo, "Mensagem fora do leiaute: nenhuma DPS");
    if (!op->assinada && ElementoDoXml(msg, "QuantidadeDps") != std::to_string(documentos.size()))
      return recusa(codigo::kCorpo, "QuantidadeDps difere do numero de DPS do lote");
    // A batch whose DPS come unsigned has the connection's certificate as its only proof of who sends
    // it: the batch's provider and every DPS's issuer must be its holder.
    if (!op->assinada) {
      std::vector<std::string> emitentes = {ElementoDoXml(msg, "Cnpj")};
      for (const std::string& dps : documentos) {
        const size_t prest = dps.find("<prest>"), fim = dps.find("</prest>");
        const std::string grupo = prest == std::string::npos || fim == std::string::npos ? "" : dps.substr(prest, fim - prest);
        const std::string cnpj = ElementoDoXml(grupo, "CNPJ");
        emitentes.push_back(cnpj.empty() ? ElementoDoXml(grupo, "CPF") : cnpj);
      }
      for (const std::string& emitente : emitentes)
        if (emitente.empty() ||
            !std::regex_search(APedido.client_certificate_subject, std::regex("CN=[^,]*:" + emitente + "(,|$)")))
          return recusa(codigo::kAutor, "Emitente " + emitente + " nao e o titular do certificado da conexao (" +
                                            APedido.client_certificate_subject + ")");
    }
    std::string mensagens, lista, protocolo;
    for (const std::string& dps : documentos) {
      const TServicoNacionalDeTeste::Emissao r = ACidade.Servico().EmitirDps(dps, op->assinada);
      if (!r.Emitida()) {
        mensagens += mensagem(r.codigo, r.descricao + (r.complemento.empty() ? "" : ": " + r.complemento));
        continue;
      }
      std::string nfse = r.nfse;
      if (nfse.starts_with("<?xml")) nfse.erase(0, nfse.find("?>") + 2);
      lista += "<CompNfse>" + nfse + "</CompNfse>";
      if (protocolo.empty()) protocolo = r.chave;
    }
    // A batch answers the notes it issued beside the refusals of the others.
    if (!mensagens.empty())
      return resposta("<ListaMensagemRetorno>" + mensagens + "</ListaMensagemRetorno>" +
                      (lista.empty() ? std::string() : "<ListaNfse>" + lista + "</ListaNfse>"));
    return resposta("<Protocolo>" + protocolo + "</Protocolo><ListaNfse>" + lista + "</ListaNfse>");
  });
}

inline const std::vector<LinhaCidadeApiPropria>& LinhasCidadesApiPropria() {
  static const std::vector<LinhaCidadeApiPropria> linhas = [] {
    std::vector<LinhaCidadeApiPropria> l;
    // Infisc: the national API as it is, at the city's own address (Campo Bom, Infisc's in the
    // built-in table).
    l.push_back({.provedor = TnfseProvedor::proInfisc,
                 .versao = TVersaoNFSe::ve100,
                 .secao = "Infisc",
                 .versaoTabela = "1.01",
                 .codigoIBGE = "4303905",
                 .nome = "Campo Bom",
                 .uf = "RS",
                 .registros = "nfse-infisc-api",
                 .enderecos = {{"Recepcionar", "/SefinNacional"}}});
    // SimplISS: the national API as it is (its client checks no schema, the city does). Forquilha/CE
    // has no provider in the built-in table.
    l.push_back({.provedor = TnfseProvedor::proSimplISS,
                 .versao = TVersaoNFSe::ve100,
                 .secao = "SimplISS",
                 .versaoTabela = "1.01",
                 .codigoIBGE = "2304350",
                 .nome = "Forquilha",
                 .uf = "CE",
                 .registros = "nfse-simpliss-api",
                 .enderecos = {{"Recepcionar", "/SefinNacional"}}});
    // RLZ: the national API unchanged. Floriano Peixoto/RS has no provider in the built-in table.
    l.push_back({.provedor = TnfseProvedor::proRLZ,
                 .versao = TVersaoNFSe::ve100,
                 .secao = "RLZ",
                 .versaoTabela = "1.01",
                 .codigoIBGE = "4308250",
                 .nome = "Floriano Peixoto",
                 .uf = "RS",
                 .registros = "nfse-rlz-api",
                 .enderecos = {{"Recepcionar", "/SefinNacional"}}});
    // Tiplan: the national body posted to the operation's address itself. Santana/AP has no
    // provider in the built-in table.
    l.push_back({.provedor = TnfseProvedor::proTiplan,
                 .versao = TVersaoNFSe::ve100,
                 .secao = "Tiplan",
                 .versaoTabela = "1.01",
                 .codigoIBGE = "1600600",
                 .nome = "Santana",
                 .uf = "AP",
                 .registros = "nfse-tiplan-api",
                 .enderecos = {{"Recepcionar", "/SefinNacional/nfse"}}});
    // EL: the national API with the issuer's access key as the "token" of every address's query.
    // Paulino Neves/MA has no provider in the built-in table.
    l.push_back({.provedor = TnfseProvedor::proEL,
                 .versao = TVersaoNFSe::ve100,
                 .secao = "EL",
                 .versaoTabela = "1.01",
                 .codigoIBGE = "2108058",
                 .nome = "Paulino Neves",
                 .uf = "MA",
                 .registros = "nfse-el-api",
                 .enderecos = {{"Recepcionar", "/SefinNacional"}},
                 .chaveAcesso = kChaveAcessoELApi,
                 .acesso = ParametroExigido("token", kChaveAcessoELApi)});
    // SpeedGov: the DPS as XML to "/v101" below the city's address. Serra Redonda/PB has no provider
    // in the built-in table.
    l.push_back({.provedor = TnfseProvedor::proSpeedGov,
                 .versao = TVersaoNFSe::ve100,
                 .secao = "SpeedGov",
                 .versaoTabela = "1.01",
                 .codigoIBGE = "2515807",
                 .nome = "Serra Redonda",
                 .uf = "PB",
                 .registros = "nfse-speedgov-api",
                 .enderecos = {{"Recepcionar", "/speedgov"}},
                 .rotas = RotasSpeedGov});
    // ModernizacaoPublica: the DPS as XML to the address itself, the login in a Basic header.
    // Junqueiro/AL has no provider in the built-in table.
    l.push_back({.provedor = TnfseProvedor::proModernizacaoPublica,
                 .versao = TVersaoNFSe::ve100,
                 .secao = "ModernizacaoPublica",
                 .versaoTabela = "1.01",
                 .codigoIBGE = "2704005",
                 .nome = "Junqueiro",
                 .uf = "AL",
                 .registros = "nfse-modernizacaopublica-api",
                 .enderecos = {{"Recepcionar", "/modernizacaopublica/nfse"}},
                 .usuarioWeb = kUsuarioModernizacaoPublica,
                 .senhaWeb = kSenhaModernizacaoPublica,
                 .acesso = CabecalhoExigido("Authorization",
                                            "Basic " + foundation::EncodeBase64(std::string(kUsuarioModernizacaoPublica) +
                                                                                ":" + kSenhaModernizacaoPublica)),
                 .rotas = RotasModernizacaoPublica});
    // Pronim: its JSON batch of packed DPS (Caratinga, Pronim's in the built-in table).
    l.push_back({.provedor = TnfseProvedor::proPronim,
                 .versao = TVersaoNFSe::ve100,
                 .secao = "Pronim",
                 .versaoTabela = "1.01",
                 .codigoIBGE = "3113404",
                 .nome = "Caratinga",
                 .uf = "MG",
                 .registros = "nfse-pronim-api",
                 .enderecos = {{"Recepcionar", "/pronim"}},
                 .rotas = RotasPronim});
    // ISSDigital: the DPS in its SOAP service, answered with the note's number and key. Santa
    // Isabel/SP has no provider in the built-in table.
    l.push_back({.provedor = TnfseProvedor::proISSDigital,
                 .versao = TVersaoNFSe::ve100,
                 .secao = "ISSDigital",
                 .versaoTabela = "1.01",
                 .codigoIBGE = "3546801",
                 .nome = "Santa Isabel",
                 .uf = "SP",
                 .registros = "nfse-issdigital-api",
                 .enderecos = {{"Recepcionar", "/issdigital/Recepcionar"}},
                 .semDocumentoNoEnvio = true,
                 .rotas = RotasISSDigital});
    // Fiorilli 1.01: the DPS in its SOAP service, one at a time, in a synchronous batch of one or in
    // an asynchronous batch queried by its protocol.
    // Elias Fausto/SP has no provider in the built-in table.
    l.push_back({.provedor = TnfseProvedor::proFiorilli,
                 .versao = TVersaoNFSe::ve101,
                 .secao = "Fiorilli",
                 .versaoTabela = "1.01",
                 .codigoIBGE = "3514908",
                 .nome = "Elias Fausto",
                 .uf = "SP",
                 .registros = "nfse-fiorilli-api",
                 .enderecos = {{"Recepcionar", "/fiorilli"},
                               {"RecepcionarSincrono", "/fiorilli"},
                               {"GerarNFSe", "/fiorilli"},
                               {"ConsultarLote", "/fiorilli"}},
                 .metodosEnvio = "01",
                 .rotas = RotasFiorilli101});
    // Coplan: the DPS in its toolkit's ABRASF-shaped SOAP messages, one signed or a synchronous batch
    // of unsigned ones, answered in ABRASF replies. Amajari/RR has no provider in the built-in table.
    l.push_back({.provedor = TnfseProvedor::proCoplan,
                 .versao = TVersaoNFSe::ve100,
                 .secao = "Coplan",
                 .versaoTabela = "1.01",
                 .codigoIBGE = "1400027",
                 .nome = "Amajari",
                 .uf = "RR",
                 .registros = "nfse-coplan-api",
                 .enderecos = {{"Recepcionar", "/coplan-api"},
                               {"RecepcionarSincrono", "/coplan-api"},
                               {"GerarNFSe", "/coplan-api"}},
                 .rotas = RotasCoplanApi});
    // Monitor-road cities (nfse/providers/cidades_estradas_test_support.h).
    for (LinhaCidadeApiPropria& r : LinhasCidadesEstradasApiPropria()) l.push_back(std::move(r));
    // Cities taking the taxpayer's whole NFS-e (nfse/providers/cidades_api_propria_nfse_test_support.h).
    for (LinhaCidadeApiPropria& r : LinhasCidadesApiPropriaNfse()) l.push_back(std::move(r));
    // Cities checking a schema the provider publishes (nfse/providers/cidades_api_propria_linhas_b_test_support.h).
    for (LinhaCidadeApiPropria& r : LinhasCidadesApiPropriaB()) l.push_back(std::move(r));
    return l;
  }();
  return linhas;
}

}  // namespace orvo::nfse::teste
