// monitor/nfse/cidade_anterior_agili_test_support.h — the older NFS-e component's Agili cities in the
// local homologation service: Sorriso/MT on Agili's layout 1.00, reached through the shipped city
// list and the shipped provider file "Agili.ini", and Guarantã do Norte/MT on layout 2.00, reached
// through "Agiliv2.ini" and the municipality's section of the shipped list naming that provider, as a
// shop whose city hall moved to 2.00 edits it (their rows in cidades_anteriores_proprias_agili_test_support.h).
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
//
// Layout 2.00 has no published schema: its city checks each declaration element by element against
// the layout (each element in its place, the required ones there, codes and amounts readable). Its
// requests name no managing unit; its batch names the issuer by CNPJ and registration alone (the key
// goes in each RPS and in the queries) and may carry a single RPS; its note gives the municipalities
// by "CodigoMunicipio" and the country by "CodigoPais".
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
      : CidadeAnteriorAgili(std::move(ARegistros), kCaminho, false) {}

  // The one RPS of a command goes alone, generated at once (MetodoEnvio=0): the layout's batch
  // takes two at least. The settings name the managing unit and the issuer's key.
  static LinhaCidadeAnterior Linha() {
    LinhaCidadeAnterior l = LinhaDaCidadeAnterior<CidadeAnteriorAgili>("Agili 1.00", "Agili/1.00", "0");
    l.ajustes = {{"CNPJPrefeitura", kUnidadeGestora}, {"WSChaveAcesso", kChaveDigital}};
    return l;
  }

 protected:
  // The city of that layout version (2.00 when `v2`) answering on that path.
  CidadeAnteriorAgili(std::filesystem::path ARegistros, const char* ACaminho, bool v2)
      : CidadeAnteriorRegistrada(std::move(ARegistros), ACaminho,
                                 [this, v2](const orvo::testing::RecordedRequest& r) { return Atender(r, v2); }) {}
  // The municipality of layout 2.00's city (CidadeAnteriorAgili2).
  static constexpr const char* kMunicipio2 = "5104104";

 private:
  static constexpr const char* kCaminho = "/agili/sorriso/ws";
  static constexpr const char* kNs = "http://www.agili.com.br/nfse_v_1.00.xsd";
  // The provider as the city registered it.
  static constexpr const char* kRazao = "EMPRESA TESTE LTDA";

  static std::filesystem::path Esquema() {
    return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Agili" / "1.00-corrected" /
           "nfse_v_1.00.xsd";
  }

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
  // The issuer identified as the city registered it (CNPJ, registration and, where the request
  // carries it, the key).
  static void ConferirPrestador(const dfe::TOrvoXmlNode* id, const std::string& onde, bool com_chave = true) {
    if (id == nullptr) throw Recusa{"E1", "IdentificacaoPrestador ausente em " + onde};
    if (com_chave && Texto(id, "ChaveDigital") != kChaveDigital) throw Recusa{"E2", "Chave digital invalida em " + onde};
    if (Texto(id, "Cnpj") != kCnpj || Texto(id, "InscricaoMunicipal") != kInscricao)
      throw Recusa{"E3", "Prestador nao cadastrado em " + onde};
  }

  // Layout 2.00's declaration, element by element (it has no published schema): each element in
  // the layout's order, the required ones present, the codes and amounts readable. What is out of
  // the layout is no request of it.
  static void ConferirDeclaracao2(const dfe::TOrvoXmlNode& d) {
    struct Posicao {
      std::vector<std::string> nomes;
      bool obrigatoria;
    };
    static const std::vector<Posicao> leiaute = {
        {{"Rps"}, true}, {{"IdentificacaoPrestador"}, true}, {{"DadosTomador", "Tomador"}, true},
        {{"Intermediario"}, false}, {{"ConstrucaoCivil"}, false}, {{"RegimeEspecialTributacao"}, true},
        {{"OptanteSimplesNacional"}, true}, {{"IssRetido"}, true}, {{"ResponsavelRetencao"}, false},
        {{"CodigoAtividadeEconomica", "CodigoCnaeAtividadeEconomica", "ItemLei116AtividadeEconomica"}, true},
        {{"CodigoCnae"}, false}, {{"ExigibilidadeIss"}, true}, {{"BeneficioProcesso"}, false},
        {{"MunicipioIncidencia"}, false}, {{"ValorServicos"}, true}, {{"ValorDescontos"}, true},
        {{"ValorPis"}, true}, {{"ValorCofins"}, true}, {{"ValorInss"}, true}, {{"ValorIr"}, true},
        {{"ValorCsll"}, true}, {{"ValorOutrasRetencoes"}, true}, {{"ValorBaseCalculoIss"}, false},
        {{"Aliquota"}, false}, {{"ValorIss"}, false}, {{"ValorDeducaoConstCivil"}, true},
        {{"ValorLiquido"}, true}, {{"ListaServico"}, true}};
    size_t pos = 0;
    for (const dfe::TOrvoXmlNode* f : d.Childrens()) {
      const auto nomeia = [&](const Posicao& p) { return std::find(p.nomes.begin(), p.nomes.end(), f->Name()) != p.nomes.end(); };
      while (pos < leiaute.size() && !nomeia(leiaute[pos])) {
        if (leiaute[pos].obrigatoria) throw Ilegivel{"DeclaracaoPrestacaoServico: " + leiaute[pos].nomes.front() + " missing before " + f->Name()};
        ++pos;
      }
      if (pos == leiaute.size()) throw Ilegivel{"DeclaracaoPrestacaoServico: " + f->Name() + " is not an element of layout 2.00 there"};
      ++pos;
    }
    for (; pos < leiaute.size(); ++pos)
      if (leiaute[pos].obrigatoria) throw Ilegivel{"DeclaracaoPrestacaoServico: " + leiaute[pos].nomes.front() + " missing"};
    const auto codigo = [&](const dfe::TOrvoXmlNode* no, const char* nome, const char* padrao) {
      const dfe::TOrvoXmlNode* e = Filho(no, nome);
      if (e == nullptr) throw Ilegivel{std::string(nome) + " missing"};
      if (!std::regex_match(e->Content(), std::regex(padrao)))
        throw Ilegivel{std::string(nome) + " \"" + e->Content() + "\" is no code of layout 2.00"};
    };
    const dfe::TOrvoXmlNode* rps = Filho(&d, "Rps");
    codigo(Filho(rps, "IdentificacaoRps"), "Numero", "[0-9]{1,15}");
    codigo(Filho(rps, "IdentificacaoRps"), "Tipo", "[1-3]");
    codigo(rps, "DataEmissao", "[0-9]{4}-[0-9]{2}-[0-9]{2}");
    codigo(&d, "RegimeEspecialTributacao", "[0-6]");
    codigo(&d, "OptanteSimplesNacional", "[01]");
    codigo(&d, "IssRetido", "[01]");
    codigo(&d, "ExigibilidadeIss", "[1-7]");
    static const char* const kValor = "[0-9]{1,13}(\\.[0-9]{1,2})?";
    for (const dfe::TOrvoXmlNode* f : d.Childrens())
      if (f->Name().starts_with("Valor")) codigo(&d, f->Name().c_str(), kValor);
    const auto servicos = Filho(&d, "ListaServico")->Childrens().FindAllAnyNs("DadosServico");
    if (servicos.empty()) throw Ilegivel{"ListaServico without DadosServico"};
    for (const dfe::TOrvoXmlNode* s : servicos) {
      if (Texto(s, "Discriminacao").empty()) throw Ilegivel{"DadosServico without Discriminacao"};
      for (const char* v : {"Quantidade", "ValorServico", "ValorDesconto"}) codigo(s, v, kValor);
    }
  }

  static orvo::testing::CannedResponse Documento(const std::string& raiz, const std::string& corpo, bool v2) {
    const std::string unidade = v2 ? "" : std::string("<UnidadeGestora>") + kUnidadeGestora + "</UnidadeGestora>";
    return orvo::testing::RespostaCrua("application/xml; charset=utf-8",
                                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + raiz + " xmlns=\"" + kNs +
                                           "\">" + unidade + corpo + "</" + raiz + ">");
  }
  static std::string Versao(bool v2) { return v2 ? "" : "<Versao>1.00</Versao>"; }
  static std::string Mensagens(const Recusa& r, bool v2) {
    return "<ListaMensagemRetorno><MensagemRetorno><Codigo>" + r.codigo + "</Codigo><Mensagem>" +
           EscaparTextoDaCidade(r.mensagem) + "</Mensagem>" + Versao(v2) + "</MensagemRetorno></ListaMensagemRetorno>";
  }

  // The declarations issued, each its note, under the protocol given (none for one generated
  // alone); nothing issued when one of them is refused.
  std::vector<std::map<std::string, std::string>> Emitir(const dfe::TOrvoXmlNodeArray& declaracoes,
                                                         const std::string& protocolo, const std::string& lote, bool v2) {
    int ultima = 2000;
    for (const auto& e : FEmitidas) ultima = std::max(ultima, std::stoi(e.at("numero")));
    std::vector<std::map<std::string, std::string>> novas;
    for (const dfe::TOrvoXmlNode* d : declaracoes) {
      if (v2) ConferirDeclaracao2(*d);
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

  // A batch received (two RPS at least in layout 1.00, as its schema has it; one or more in 2.00):
  // its notes issued at once, its protocol answered. Layout 1.00's batch names the issuer with its
  // key; 2.00's by CNPJ and registration alone.
  std::string Receber(const dfe::TOrvoXmlNode& raiz, bool v2) {
    const dfe::TOrvoXmlNode* lote = Filho(&raiz, "LoteRps");
    if (v2)
      ConferirPrestador(lote, "LoteRps", false);
    else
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
    Emitir(declaracoes, protocolo, Texto(lote, "NumeroLote"), v2);
    return "<NumeroLote>" + Texto(lote, "NumeroLote") + "</NumeroLote><DataRecebimento>" +
           AgoraNaCidade("%Y-%m-%dT%H:%M:%S") + "</DataRecebimento><Protocolo>" + protocolo + "</Protocolo>" +
           Versao(v2);
  }

  // A note as the city answers it: its number, code and time, the provider as registered, the
  // declaration as it was sent. Layout 2.00 names municipalities and countries by their codes alone.
  static std::string Nota(const std::map<std::string, std::string>& e, bool v2) {
    std::string declaracao = e.at("declaracao");
    // The declaration travels in the reply's namespace, which it already is in.
    declaracao = std::regex_replace(declaracao, std::regex(" xmlns=\"[^\"]*\""), "", std::regex_constants::format_first_only);
    const std::string municipio =
        v2 ? std::string("<CodigoMunicipio>") + MunicipioDaNota(v2) + "</CodigoMunicipio><Uf>MT</Uf>"
           : std::string("<Municipio><CodigoMunicipioIBGE>") + MunicipioDaNota(v2) + "</CodigoMunicipioIBGE><Uf>MT</Uf></Municipio>";
    const std::string pais = v2 ? "<CodigoPais>1058</CodigoPais>" : "<Pais><CodigoPaisBacen>1058</CodigoPaisBacen></Pais>";
    return "<Nfse><Numero>" + e.at("numero") + "</Numero><CodigoAutenticidade>" + e.at("codigo") +
           "</CodigoAutenticidade><DataEmissao>" + e.at("emissao") +
           "</DataEmissao><SituacaoNfse><Codigo>-8</Codigo></SituacaoNfse><IdentificacaoOrgaoGerador>" + municipio +
           "</IdentificacaoOrgaoGerador><DadosPrestador><RazaoSocial>" + kRazao + "</RazaoSocial><Endereco>"
           "<TipoLogradouro>Rua</TipoLogradouro><Logradouro>das Palmeiras</Logradouro><Numero>100</Numero>"
           "<Bairro>Centro</Bairro>" + municipio + pais + "<Cep>" + CepDaNota(v2) +
           "</Cep></Endereco></DadosPrestador>" + declaracao + "</Nfse>";
  }
  static const char* MunicipioDaNota(bool v2) { return v2 ? kMunicipio2 : kMunicipio; }
  static const char* CepDaNota(bool v2) { return v2 ? "78520000" : "78890000"; }

  std::string ConsultarLote(const dfe::TOrvoXmlNode& raiz, bool v2) {
    ConferirPrestador(Filho(&raiz, "IdentificacaoPrestador"), "ConsultarLoteRpsEnvio");
    const std::string protocolo = Texto(&raiz, "Protocolo");
    std::string notas;
    for (const auto& e : FEmitidas)
      if (!protocolo.empty() && e.at("protocolo") == protocolo) notas += Nota(e, v2);
    if (notas.empty()) throw Recusa{"E6", "Lote de protocolo " + protocolo + " nao encontrado"};
    return "<Situacao>-4</Situacao><ListaNfse>" + notas + "</ListaNfse>";
  }

  std::string ConsultarRps(const dfe::TOrvoXmlNode& raiz, bool v2) {
    ConferirPrestador(Filho(&raiz, "IdentificacaoPrestador"), "ConsultarNfseRpsEnvio");
    const dfe::TOrvoXmlNode* id = Filho(&raiz, "IdentificacaoRps");
    for (const auto& e : FEmitidas)
      if (e.at("rps") == Texto(id, "Numero") && e.at("serie") == Texto(id, "Serie")) return Nota(e, v2);
    throw Recusa{"E7", "RPS nao encontrado"};
  }

  orvo::testing::CannedResponse Atender(const orvo::testing::RecordedRequest& r, bool v2) {
    const std::lock_guard<std::mutex> trava(FTrava);
    std::string raiz_nome = "EnviarLoteRps";
    try {
      if (r.method != "POST" || r.Header("Content-Type").rfind("application/xml", 0) != 0)
        throw Ilegivel{"not an XML document posted as application/xml: " + r.method + " " + r.Header("Content-Type")};
      dfe::TOrvoXmlDocument doc;
      LerDocumento(r.body, doc);
      const dfe::TOrvoXmlNode* raiz = doc.Root();
      if (raiz == nullptr || !raiz->Name().ends_with("Envio")) throw Ilegivel{"no request of the layout"};
      raiz_nome = raiz->Name().substr(0, raiz->Name().size() - 5);
      if (v2) {
        // No schema of 2.00 is published: the namespace, and no managing unit (1.00's) in it.
        if (r.body.find(std::string("xmlns=\"") + kNs + "\"") == std::string::npos)
          throw Ilegivel{raiz->Name() + " is not in the layout's namespace " + kNs};
        if (Filho(raiz, "UnidadeGestora") != nullptr || Filho(raiz, "Versao") != nullptr)
          throw Ilegivel{raiz->Name() + " carries layout 1.00's UnidadeGestora or Versao"};
      } else {
        if (const std::string e = orvo::testing::ConferirEsquema(r.body, Esquema()); !e.empty())
          throw Ilegivel{raiz->Name() + " refused by the layout's schema: " + e};
        if (Texto(raiz, "UnidadeGestora") != kUnidadeGestora)
          throw Recusa{"E8", "Unidade gestora " + Texto(raiz, "UnidadeGestora") + " nao e esta prefeitura"};
      }
      const std::string resposta = raiz_nome + "Resposta";
      if (raiz->Name() == "EnviarLoteRpsEnvio") return Documento(resposta, Receber(*raiz, v2), v2);
      if (raiz->Name() == "GerarNfseEnvio") {
        const auto declaracoes = raiz->Childrens().FindAllAnyNs("DeclaracaoPrestacaoServico");
        if (declaracoes.size() != 1) throw Recusa{"E4", "GerarNfseEnvio leva um RPS"};
        return Documento(resposta, Nota(Emitir(declaracoes, "", "", v2).front(), v2), v2);
      }
      if (raiz->Name() == "ConsultarLoteRpsEnvio") return Documento(resposta, ConsultarLote(*raiz, v2), v2);
      if (raiz->Name() == "ConsultarNfseRpsEnvio") return Documento(resposta, ConsultarRps(*raiz, v2), v2);
      throw Ilegivel{raiz->Name() + " is not served here"};
    } catch (const Ilegivel& i) {
      FRecusas.push_back(i.motivo);
      return orvo::testing::RespostaCrua("text/plain; charset=utf-8", i.motivo, 400);
    } catch (const Recusa& e) {
      FRecusas.push_back(raiz_nome + ": " + e.codigo + " " + e.mensagem);
      // The batch query's refusal carries the batch situation the schema asks for.
      const std::string situacao = raiz_nome == "ConsultarLoteRps" ? "<Situacao>-3</Situacao>" : "";
      return Documento(raiz_nome + "Resposta", situacao + Mensagens(e, v2), v2);
    }
  }
};

// Guarantã do Norte/MT on Agili's layout 2.00 ("Agiliv2.ini"): the shipped list gives every Agili
// municipality layout 1.00, so a shop of a city hall on 2.00 names that provider in its section.
// The issuer's digital key is the settings' [NFSe] WSChaveAcesso; 2.00 takes no managing unit. The
// one RPS of a command goes as a batch (MetodoEnvio=1, the example's mode) or alone (MetodoEnvio=0).
class CidadeAnteriorAgili2 : public CidadeAnteriorAgili {
 public:
  static constexpr const char* kMunicipio = kMunicipio2;
  static constexpr const char* kNome = "Guaranta do Norte/MT";
  static constexpr const char* kProvedor = "Agiliv2";
  static constexpr const char* kExemplo = "nfse-anterior-agiliv2-exemplo.ini";
  static constexpr const char* kRegistros = "nfse-anterior-agiliv2";
  // The example of Sorriso's city, the issuer and taker in Guarantã do Norte.
  static inline const std::string kFormulario = std::regex_replace(
      std::regex_replace(CidadeAnteriorAgili::kFormulario, std::regex("CodMun=5107925"), "CodMun=5104104"),
      std::regex("CEP=78890000"), "CEP=78520000");

  explicit CidadeAnteriorAgili2(std::filesystem::path ARegistros)
      : CidadeAnteriorAgili(std::move(ARegistros), "/agili/guarantadonorte/ws", true) {}

  static LinhaCidadeAnterior Linha() {
    LinhaCidadeAnterior l = LinhaDaCidadeAnterior<CidadeAnteriorAgili2>("Agili 2.00", "", "1");
    l.provedorDaSecao = kProvedor;
    l.ajustes = {{"WSChaveAcesso", kChaveDigital}};
    return l;
  }
};

}  // namespace orvo::monitor::teste
