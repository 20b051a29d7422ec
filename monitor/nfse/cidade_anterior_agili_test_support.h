// monitor/nfse/cidade_anterior_agili_test_support.h — the older NFS-e component's Agili city in the
// local homologation service: Sorriso/MT on Agili's layout 1.00, reached through the shipped city
// list and the shipped provider file "Agili.ini" (its row in cidades_anteriores_proprias_agili_test_support.h).
//
// The city answers as Agili's service does: each request is the layout's document alone, posted as
// "application/xml" to one address (no SOAP), the answer the reply document as the whole body. It
// checks every request against Agili's published schema (nfse_v_1.00.xsd, its one blank-padded type
// name mended so that it compiles), that it opens with the managing unit it is (the city hall's
// CNPJ) and that the issuer is the one it registered, known by its CNPJ, its registration and the
// digital key it gave it (in the batch and in each RPS). A request it cannot read is refused with
// HTTP 400; what it refuses is its "ListaMensagemRetorno". One RPS alone (GerarNfseEnvio) is
// issued at once and answered with its note; a batch (two RPS at least, as the schema has it) is
// processed at its reception: its protocol, then the batch query by that protocol answers its
// notes; the query by RPS answers the RPS's note. An RPS it issued before is refused with E10 and
// nothing is issued; its notes rise one by one from 2001 and are kept in its records folder across
// restarts. The note it answers carries the
// declaration it was sent (taker, service, values as declared) with its number, authentication
// code, time and the provider as the city registered it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "dfe/xml/xml_document.h"
#include "monitor/nfse/cidade_anterior_registrada_test_support.h"
#include "monitor/nfse/cidades_anteriores_proprias_b_comum_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/servico_municipal.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

class CidadeAnteriorAgili : public CidadeAnteriorRegistrada {
 public:
  static constexpr const char* kMunicipio = "5107925";
  static constexpr const char* kNome = "Sorriso/MT";
  static constexpr const char* kProvedor = "Agili";
  static constexpr const char* kExemplo = "nfse-anterior-agili-exemplo.ini";
  static constexpr const char* kRegistros = "nfse-anterior-agili";
  // The managing unit the city is (the city hall's CNPJ of the settings' [NFSe] CNPJPrefeitura), and
  // the issuer it registered: the test company's CNPJ, registration and the digital key it gave it
  // (the settings' [NFSe] WSChaveAcesso, 32 characters).
  static constexpr const char* kUnidadeGestora = "99888777000100";
  static constexpr const char* kCnpj = "11222333000181";
  static constexpr const char* kInscricao = "123456";
  static constexpr const char* kChaveDigital = "agili-homologacao-sorriso-7Kq2Zp";
  // The city's code refusing an RPS it issued before.
  static constexpr const char* kRpsJaInformado = "E10";
  // An RPS of the test company in Sorriso, in the NFS-e INI form.
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=41\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\nCodMun=5107925\r\nUF=MT\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
      "CodMun=5107925\r\nUF=MT\r\nCEP=78890000\r\nEmail=cliente@example.com\r\n"
      "[ser]\r\nItemListaServico=01.07\r\nCodTribMun=0107\r\nDiscriminacao=Suporte tecnico\r\nCodMun=5107925\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\nValorLiquidoNfse=100,00\r\n";

  explicit CidadeAnteriorAgili(std::filesystem::path ARegistros)
      : CidadeAnteriorRegistrada(std::move(ARegistros), kCaminho,
                                 [this](const orvo::testing::RecordedRequest& r) { return Atender(r); }) {}

  // The one RPS of a command goes alone, generated at once (MetodoEnvio=0): the layout's batch
  // takes two at least. The settings name the managing unit and the issuer's key.
  static LinhaCidadeAnterior Linha() {
    LinhaCidadeAnterior l = LinhaDaCidadeAnterior<CidadeAnteriorAgili>("Agili 1.00", "Agili/1.00", "0");
    l.ajustes = {{"CNPJPrefeitura", kUnidadeGestora}, {"WSChaveAcesso", kChaveDigital}};
    return l;
  }

 private:
  static constexpr const char* kCaminho = "/agili/sorriso/ws";
  static constexpr const char* kNs = "http://www.agili.com.br/nfse_v_1.00.xsd";
  // The provider as the city registered it.
  static constexpr const char* kRazao = "EMPRESA TESTE LTDA";

  static std::filesystem::path Esquema() {
    return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Agili" / "1.00-corrected" /
           "nfse_v_1.00.xsd";
  }

  struct Ilegivel {
    std::string motivo;
  };
  struct Recusa {
    std::string codigo, mensagem;
  };

  // The text of the first element of that name under the node (at any depth); empty when none.
  static std::string Texto(const dfe::TOrvoXmlNode* no, const std::string& nome) {
    if (no == nullptr) return {};
    for (const dfe::TOrvoXmlNode* f : no->Childrens()) {
      if (f->Name() == nome) return f->Content();
      if (const std::string t = Texto(f, nome); !t.empty()) return t;
    }
    return {};
  }
  static const dfe::TOrvoXmlNode* Filho(const dfe::TOrvoXmlNode* no, const std::string& nome) {
    return no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
  }
  // The issuer identified as the city registered it (CNPJ, registration and key).
  static void ConferirPrestador(const dfe::TOrvoXmlNode* id, const std::string& onde) {
    if (id == nullptr) throw Recusa{"E1", "IdentificacaoPrestador ausente em " + onde};
    if (Texto(id, "ChaveDigital") != kChaveDigital) throw Recusa{"E2", "Chave digital invalida em " + onde};
    if (Texto(id, "Cnpj") != kCnpj || Texto(id, "InscricaoMunicipal") != kInscricao)
      throw Recusa{"E3", "Prestador nao cadastrado em " + onde};
  }

  static orvo::testing::CannedResponse Documento(const std::string& raiz, const std::string& corpo) {
    return orvo::testing::RespostaCrua("application/xml; charset=utf-8",
                                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + raiz + " xmlns=\"" + kNs +
                                           "\"><UnidadeGestora>" + kUnidadeGestora + "</UnidadeGestora>" + corpo +
                                           "</" + raiz + ">");
  }
  static std::string Mensagens(const Recusa& r) {
    return "<ListaMensagemRetorno><MensagemRetorno><Codigo>" + r.codigo + "</Codigo><Mensagem>" +
           EscaparTextoDaCidade(r.mensagem) + "</Mensagem><Versao>1.00</Versao></MensagemRetorno></ListaMensagemRetorno>";
  }

  // The declarations issued, each its note, under the protocol given (none for one generated
  // alone); nothing issued when one of them is refused.
  std::vector<std::map<std::string, std::string>> Emitir(const dfe::TOrvoXmlNodeArray& declaracoes,
                                                         const std::string& protocolo, const std::string& lote) {
    int ultima = 2000;
    for (const auto& e : FEmitidas) ultima = std::max(ultima, std::stoi(e.at("numero")));
    std::vector<std::map<std::string, std::string>> novas;
    for (const dfe::TOrvoXmlNode* d : declaracoes) {
      ConferirPrestador(Filho(d, "IdentificacaoPrestador"), "DeclaracaoPrestacaoServico");
      const dfe::TOrvoXmlNode* id = Filho(Filho(d, "Rps"), "IdentificacaoRps");
      const std::string rps = Texto(id, "Numero"), serie = Texto(id, "Serie");
      auto repetida = [&](const std::map<std::string, std::string>& e) { return e.at("rps") == rps && e.at("serie") == serie; };
      if (std::any_of(FEmitidas.begin(), FEmitidas.end(), repetida) || std::any_of(novas.begin(), novas.end(), repetida))
        throw Recusa{kRpsJaInformado, "RPS ja informado: o RPS " + rps + " serie " + serie + " ja gerou uma NFS-e"};
      const std::string numero = std::to_string(ultima + 1 + static_cast<int>(novas.size()));
      const std::string declaracao = d->OuterXml();
      novas.push_back({{"numero", numero}, {"codigo", "AGL" + numero + "S"}, {"rps", rps}, {"serie", serie},
                       {"protocolo", protocolo}, {"lote", lote},
                       {"emissao", AgoraNaCidade("%Y-%m-%dT%H:%M:%S")}, {"declaracao", declaracao}});
    }
    FEmitidas.insert(FEmitidas.end(), novas.begin(), novas.end());
    Guardar();
    return novas;
  }

  // A batch (two RPS at least, as the layout's schema has it) received: its notes issued at once,
  // its protocol answered.
  std::string Receber(const dfe::TOrvoXmlNode& raiz) {
    const dfe::TOrvoXmlNode* lote = Filho(&raiz, "LoteRps");
    ConferirPrestador(Filho(lote, "IdentificacaoPrestador"), "LoteRps");
    const dfe::TOrvoXmlNode* lista = Filho(lote, "ListaRps");
    const auto declaracoes = lista == nullptr ? dfe::TOrvoXmlNodeArray{} : lista->Childrens().FindAllAnyNs("DeclaracaoPrestacaoServico");
    if (declaracoes.empty()) throw Recusa{"E4", "Lote sem RPS"};
    if (Texto(lote, "QuantidadeRps") != std::to_string(declaracoes.size()))
      throw Recusa{"E5", "QuantidadeRps nao confere com a lista"};
    int ultimo = 9000;
    for (const auto& e : FEmitidas)
      if (!e.at("protocolo").empty()) ultimo = std::max(ultimo, std::stoi(e.at("protocolo")));
    const std::string protocolo = std::to_string(ultimo + 1);
    Emitir(declaracoes, protocolo, Texto(lote, "NumeroLote"));
    return "<NumeroLote>" + Texto(lote, "NumeroLote") + "</NumeroLote><DataRecebimento>" +
           AgoraNaCidade("%Y-%m-%dT%H:%M:%S") + "</DataRecebimento><Protocolo>" + protocolo +
           "</Protocolo><Versao>1.00</Versao>";
  }

  // A note as the city answers it: its number, code and time, the provider as registered, the
  // declaration as it was sent.
  static std::string Nota(const std::map<std::string, std::string>& e) {
    std::string declaracao = e.at("declaracao");
    // The declaration travels in the reply's namespace, which it already is in.
    declaracao = std::regex_replace(declaracao, std::regex(" xmlns=\"[^\"]*\""), "", std::regex_constants::format_first_only);
    return "<Nfse><Numero>" + e.at("numero") + "</Numero><CodigoAutenticidade>" + e.at("codigo") +
           "</CodigoAutenticidade><DataEmissao>" + e.at("emissao") +
           "</DataEmissao><SituacaoNfse><Codigo>-8</Codigo></SituacaoNfse><IdentificacaoOrgaoGerador><Municipio>"
           "<CodigoMunicipioIBGE>" + std::string(kMunicipio) + "</CodigoMunicipioIBGE><Uf>MT</Uf></Municipio>"
           "</IdentificacaoOrgaoGerador><DadosPrestador><RazaoSocial>" + kRazao + "</RazaoSocial><Endereco>"
           "<TipoLogradouro>Rua</TipoLogradouro><Logradouro>das Palmeiras</Logradouro><Numero>100</Numero>"
           "<Bairro>Centro</Bairro><Municipio><CodigoMunicipioIBGE>" + kMunicipio +
           "</CodigoMunicipioIBGE><Uf>MT</Uf></Municipio><Pais><CodigoPaisBacen>1058</CodigoPaisBacen></Pais>"
           "<Cep>78890000</Cep></Endereco></DadosPrestador>" + declaracao + "</Nfse>";
  }

  std::string ConsultarLote(const dfe::TOrvoXmlNode& raiz) {
    ConferirPrestador(Filho(&raiz, "IdentificacaoPrestador"), "ConsultarLoteRpsEnvio");
    const std::string protocolo = Texto(&raiz, "Protocolo");
    std::string notas;
    for (const auto& e : FEmitidas)
      if (!protocolo.empty() && e.at("protocolo") == protocolo) notas += Nota(e);
    if (notas.empty()) throw Recusa{"E6", "Lote de protocolo " + protocolo + " nao encontrado"};
    return "<Situacao>-4</Situacao><ListaNfse>" + notas + "</ListaNfse>";
  }

  std::string ConsultarRps(const dfe::TOrvoXmlNode& raiz) {
    ConferirPrestador(Filho(&raiz, "IdentificacaoPrestador"), "ConsultarNfseRpsEnvio");
    const dfe::TOrvoXmlNode* id = Filho(&raiz, "IdentificacaoRps");
    for (const auto& e : FEmitidas)
      if (e.at("rps") == Texto(id, "Numero") && e.at("serie") == Texto(id, "Serie")) return Nota(e);
    throw Recusa{"E7", "RPS nao encontrado"};
  }

  orvo::testing::CannedResponse Atender(const orvo::testing::RecordedRequest& r) {
    const std::lock_guard<std::mutex> trava(FTrava);
    std::string raiz_nome = "EnviarLoteRps";
    try {
      if (r.method != "POST" || r.Header("Content-Type").rfind("application/xml", 0) != 0)
        throw Ilegivel{"not an XML document posted as application/xml: " + r.method + " " + r.Header("Content-Type")};
      dfe::TOrvoXmlDocument doc;
      try {
        doc.LoadFromXml(r.body);
      } catch (const std::exception& e) {
        throw Ilegivel{std::string("the request does not parse: ") + e.what()};
      }
      const dfe::TOrvoXmlNode* raiz = doc.Root();
      if (raiz == nullptr || !raiz->Name().ends_with("Envio")) throw Ilegivel{"no request of the layout"};
      raiz_nome = raiz->Name().substr(0, raiz->Name().size() - 5);
      if (const std::string e = orvo::testing::ConferirEsquema(r.body, Esquema()); !e.empty())
        throw Ilegivel{raiz->Name() + " refused by the layout's schema: " + e};
      if (Texto(raiz, "UnidadeGestora") != kUnidadeGestora)
        throw Recusa{"E8", "Unidade gestora " + Texto(raiz, "UnidadeGestora") + " nao e esta prefeitura"};
      if (raiz->Name() == "EnviarLoteRpsEnvio") return Documento("EnviarLoteRpsResposta", Receber(*raiz));
      if (raiz->Name() == "GerarNfseEnvio") {
        const auto declaracoes = raiz->Childrens().FindAllAnyNs("DeclaracaoPrestacaoServico");
        if (declaracoes.size() != 1) throw Recusa{"E4", "GerarNfseEnvio leva um RPS"};
        return Documento("GerarNfseResposta", Nota(Emitir(declaracoes, "", "").front()));
      }
      if (raiz->Name() == "ConsultarLoteRpsEnvio") return Documento("ConsultarLoteRpsResposta", ConsultarLote(*raiz));
      if (raiz->Name() == "ConsultarNfseRpsEnvio") return Documento("ConsultarNfseRpsResposta", ConsultarRps(*raiz));
      throw Ilegivel{raiz->Name() + " is not served here"};
    } catch (const Ilegivel& i) {
      FRecusas.push_back(i.motivo);
      return orvo::testing::RespostaCrua("text/plain; charset=utf-8", i.motivo, 400);
    } catch (const Recusa& e) {
      FRecusas.push_back(raiz_nome + ": " + e.codigo + " " + e.mensagem);
      // The batch query's refusal carries the batch situation the schema asks for.
      const std::string situacao = raiz_nome == "ConsultarLoteRps" ? "<Situacao>-3</Situacao>" : "";
      return Documento(raiz_nome + "Resposta", situacao + Mensagens(e));
    }
  }
};

}  // namespace orvo::monitor::teste
