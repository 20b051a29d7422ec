// monitor/nfse/cidade_anterior_webfisco_test_support.h — the older NFS-e component's WebFisco city
// in the local homologation service: Guariba/SP on WebFisco's own layout ("EnvNfe" of the older
// component), reached through the shop's city list and the shipped provider file "WEBFISCO.ini"
// (its row in cidades_anteriores_proprias_f_test_support.h).
//
// Guariba is the WebFisco municipality of the municipality table that no other city of the service
// takes (Barra Bonita and Igaraçu do Tietê are the multi-provider component's WebFisco cities); the
// shipped city list has no section of it (its latest source names PriMax, a system the older
// component does not know), so the shop of the row writes its own section, as a shop of any
// WebFisco municipality outside the shipped list does.
//
// The city answers as WebFisco's test service does: SOAP 1.1, the SOAP action its WSDL publishes for
// the send, the RPS ("EnvNfe", every field a direct child, a filled one typed as a string but for
// "loc" outside "0000" and "ret" "SIM") bare in the Body; the answer
// "EnvNfeResponse/return/item", its status in "okk": "OK" with the note issued ("nfe..." of the note,
// "emitente..." of the issuer, "destinatario..." of the taker, with the data sent), or the
// refusal's text. WebFisco publishes no schema: the city checks what the layout fixes, its 129
// fields in their order, the login it gave the issuer ("usuario", "pass"), the test city hall
// "00.000.000/0000-00", the issuer it knows ("usr", its CNPJ: a test taxpayer's is refused), the RPS
// number, the date "dd/mm/aaaa", the service code, the service's text within 720 characters and the
// amounts. An RPS it issued before is refused ("RPS <n> ja enviado"), nothing issued; a request it
// cannot read, or another action, is a SOAP fault. Its notes rise one by one from 1201 and are kept
// in its records folder across restarts.
#pragma once

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "dfe/xml/xml_document.h"
#include "monitor/nfse/cidade_anterior_registrada_test_support.h"
#include "nfse/providers/webfisco/cidade_webfisco_test_support.h"

namespace orvo::monitor::teste {

class CidadeAnteriorWebFisco : public CidadeAnteriorRegistrada {
 public:
  static constexpr const char* kMunicipio = "3518602";
  static constexpr const char* kNome = "Guariba/SP";
  static constexpr const char* kProvedor = "WEBFISCO";
  static constexpr const char* kExemplo = "nfse-anterior-webfisco-exemplo.ini";
  static constexpr const char* kRegistros = "nfse-anterior-webfisco";
  // The login the city gave the test company (whole numbers, as WebFisco gives them) and its CNPJ.
  static constexpr const char* kUsuario = "700101";
  static constexpr const char* kSenha = "440022";
  static constexpr const char* kCnpjEmitente = "11222333000181";
  // The text refusing an RPS it issued before (WebFisco's answers carry no code).
  static constexpr const char* kRpsJaEnviado = "ja enviado";
  static constexpr int kPrimeiraNota = 1201;
  // The section a shop of Guariba adds to its city list (the shipped one has none).
  static constexpr const char* kSecaoDaLoja =
      "[3518602]\r\nProvedor=WEBFISCO\r\nNome=Guariba\r\nUF=SP\r\n";
  // An RPS of the test company in Guariba, in the NFS-e INI form, with the city's login.
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=77\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
      "UsuarioWeb=700101\r\nSenhaWeb=440022\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\nEnder=Rua Quinze de Novembro\r\n"
      "Numero=100\r\nBairro=Centro\r\nCodMun=3518602\r\nxMun=Guariba\r\nUF=SP\r\nCEP=14840000\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
      "CodMun=3518602\r\nxMun=Guariba\r\nUF=SP\r\nCEP=14840000\r\nEmail=cliente@example.com\r\n"
      "[ser]\r\nItemListaServico=01.07\r\nCodTribMun=0107\r\nDiscriminacao=Suporte tecnico\r\nCodMun=3518602\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n";

  explicit CidadeAnteriorWebFisco(std::filesystem::path ARegistros)
      : CidadeAnteriorRegistrada(std::move(ARegistros), kCaminho,
                                 [this](const orvo::testing::RecordedRequest& r) { return Atender(r); }) {}

  // The one RPS of a command goes by the send (MetodoEnvio=0); the shop's list holds its section.
  static LinhaCidadeAnterior Linha() {
    LinhaCidadeAnterior l = LinhaDaCidadeAnterior<CidadeAnteriorWebFisco>("WebFisco", "", "0");
    l.secaoDaLoja = kSecaoDaLoja;
    return l;
  }

 private:
  static constexpr const char* kCaminho = "/issqn/wservice/wsnfe_teste_homologacao.php";
  static constexpr const char* kNsSoap = "http://schemas.xmlsoap.org/soap/envelope/";
  static constexpr const char* kAcao =
      "https://www2.webfiscotecnologia.com.br/issqn/wservice/wsnfe_teste_homologacao.php/EnvNfe";

  using Campos = std::vector<std::tuple<std::string, std::string, bool>>;
  using Leitura = nfse::teste::CidadeWebFiscoDeTeste;


  // The layout's 129 fields in their order.
  static const std::vector<std::string>& Leiaute() {
    static const std::vector<std::string> nomes = [] {
      std::vector<std::string> n = {"usuario", "pass", "prf", "usr", "ctr", "cnpj", "cnpjn", "ie", "im", "lgr", "num",
                                    "cpl", "bai", "cid", "est", "cep", "fon", "mail", "dat"};
      for (int i = 1; i <= 6; ++i)
        for (const char* s : {"n", "d", "v"}) n.push_back("f" + std::to_string(i) + s);
      for (const char* base : {"item", "aliq", "val"})
        for (int i = 1; i <= 3; ++i) n.push_back(base + std::to_string(i));
      for (const char* c : {"loc", "ret", "txt", "val", "valtrib", "iss", "issret", "desci", "desco", "binss", "birrf",
                            "bcsll", "bpis", "bcofins", "ainss", "airrf", "acsll", "apis", "acofins", "inss", "irrf",
                            "csll", "pis", "cofins"})
        n.push_back(c);
      for (const char* base : {"item", "aliq", "val"})
        for (int i = 4; i <= 8; ++i) n.push_back(base + std::to_string(i));
      for (const char* base : {"iteser", "alqser", "valser"})
        for (int i = 1; i <= 8; ++i) n.push_back(base + std::to_string(i));
      for (const char* c : {"paisest", "sssrecbr", "ssanexo", "ssdtini", "percded"}) n.push_back(c);
      for (int i = 1; i <= 5; ++i)
        for (const char* s : {"itemsac", "itemsaq", "itemsav"}) n.push_back(s + std::to_string(i));
      return n;
    }();
    return nomes;
  }

  // The first fault of the RPS; empty when none.
  static std::string ConferirRps(const Campos& c) {
    const std::vector<std::string>& leiaute = Leiaute();
    if (c.size() != leiaute.size()) return "Layout invalido: " + std::to_string(c.size()) + " campos";
    for (size_t i = 0; i < c.size(); ++i) {
      const auto& [nome, valor, tipado] = c[i];
      if (nome != leiaute[i]) return "Campo " + leiaute[i] + " esperado onde esta " + nome;
      const bool sem_tipo = (nome == "loc" && valor != "0000") || (nome == "ret" && valor == "SIM");
      if (!valor.empty() && tipado == sem_tipo) return "Campo " + nome + (sem_tipo ? " com tipo" : " sem tipo");
    }
    const auto valor = [&c](const char* nome) { return Leitura::Valor(c, nome); };
    if (valor("usuario") != kUsuario || valor("pass") != kSenha) return "Usuario ou senha invalidos";
    if (valor("prf") != "00.000.000/0000-00") return "Prefeitura invalida para homologacao";
    if (foundation::FiltrarDigitos(valor("usr")) != kCnpjEmitente) return "Prestador nao cadastrado";
    static const std::regex digitos("[0-9]{1,8}"), data("(0[1-9]|[12][0-9]|3[01])/(0[1-9]|1[0-2])/20[0-9]{2}"),
        decimal("[0-9]{1,9}\\.[0-9]{2}"), documento("[0-9]{11}|[0-9]{14}");
    if (!std::regex_match(valor("ctr"), digitos)) return "Numero de controle invalido";
    if (!std::regex_match(foundation::FiltrarDigitos(valor("cnpj")), documento)) return "CPF/CNPJ do tomador invalido";
    if (valor("cnpjn").empty()) return "Nome do tomador nao informado";
    if (!std::regex_match(valor("dat"), data)) return "Data de emissao invalida";
    if (valor("item1").empty()) return "Item da lista de servico nao informado";
    const std::string txt = valor("txt");
    if (txt.empty()) return "Texto do servico nao informado";
    if (std::count_if(txt.begin(), txt.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }) >
        720)
      return "Texto do servico com mais de 720 caracteres";
    for (const char* nome : {"val", "valtrib", "iss", "issret", "desci", "desco", "aliq1", "val1"})
      if (!std::regex_match(valor(nome), decimal)) return std::string("Valor invalido em ") + nome;
    if (valor("val") == "0.00") return "Valor do servico nao informado";
    return {};
  }

  // The answer of the send: one item of the type WebFisco declares.
  static orvo::testing::CannedResponse Resposta(const std::string& item) {
    return orvo::testing::CannedResponse::Text(
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"") + kNsSoap +
            "\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
            " xmlns:tns=\"urn:EnvNfe\"><SOAP-ENV:Body><ns1:EnvNfeResponse xmlns:ns1=\"urn:EnvNfe\"><return "
            "xsi:type=\"tns:EnvNfeArray\"><item xsi:type=\"tns:EnvNfe\">" +
            item + "</item></return></ns1:EnvNfeResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>",
        "text/xml; charset=utf-8");
  }
  static std::string Campo(const char* nome, const std::string& valor) {
    return std::string("<") + nome + " xsi:type=\"xsd:string\">" + EscaparTextoDaCidade(valor) + "</" + nome + ">";
  }
  static orvo::testing::CannedResponse Recusa(const std::string& texto) { return Resposta(Campo("okk", texto)); }

  orvo::testing::CannedResponse Emitir(const Campos& c) {
    if (std::string e = ConferirRps(c); !e.empty()) return Recusa(e);
    const std::string rps = Leitura::Valor(c, "ctr");
    int ultima = kPrimeiraNota - 1;
    for (const auto& e : FEmitidas) {
      ultima = std::max(ultima, std::stoi(e.at("numero")));
      if (e.at("rps") == rps) return Recusa("RPS " + rps + " " + kRpsJaEnviado + ": nota " + e.at("numero"));
    }
    const std::string numero = std::to_string(ultima + 1);
    FEmitidas.push_back({{"numero", numero}, {"rps", rps}, {"codigo", "GU" + numero + "WF"},
                         {"data", AgoraNaCidade("%Y-%m-%d")}, {"hora", AgoraNaCidade("%H:%M:%S")}});
    Guardar();
    const auto& e = FEmitidas.back();
    const auto valor = [&c](const char* nome) { return Leitura::Valor(c, nome); };
    return Resposta(Campo("okk", "OK") + Campo("nfenumero", numero) + Campo("nfenumerorps", rps) +
                    Campo("nfedata", e.at("data")) + Campo("nfehora", e.at("hora")) +
                    Campo("nfeautenticacao", e.at("codigo")) +
                    Campo("nfelink", Url() + "/nota.php?n=" + numero + "&c=" + e.at("codigo")) +
                    Campo("nfestatus", "Nao") + Campo("emitentecnpj", kCnpjEmitente) +
                    Campo("destinatariorsocial", valor("cnpjn")) + Campo("destinatariocnpj", valor("cnpj")) +
                    Campo("nfevalor", valor("val")) + Campo("nfevaliss", valor("iss")) +
                    Campo("nfedescricaoservicos", valor("txt")));
  }

  orvo::testing::CannedResponse Atender(const orvo::testing::RecordedRequest& r) {
    const std::lock_guard<std::mutex> trava(FTrava);
    try {
      // The envelope in any namespace: the message below is taken from the text.
      dfe::TOrvoXmlDocument doc;
      EnvelopeSoap11(r, kAcao, true, nullptr, doc);
      // The message bare in the Body: its one element, in no namespace.
      static const std::regex corpo("<(?:[A-Za-z0-9_]+:)?Body>\\s*(<EnvNfe>.*</EnvNfe>)\\s*</(?:[A-Za-z0-9_]+:)?Body>");
      std::smatch m;
      if (r.body.find(kNsSoap) == std::string::npos || !std::regex_search(r.body, m, corpo))
        throw Ilegivel{"no EnvNfe bare in the SOAP 1.1 Body"};
      bool invalido = false;
      const Campos campos = Leitura::Campos(m[1].str(), "EnvNfe", invalido);
      if (invalido) throw Ilegivel{"EnvNfe fora do leiaute"};
      orvo::testing::CannedResponse resposta = Emitir(campos);
      if (resposta.body.find(">OK</okk>") == std::string::npos) FRecusas.push_back(resposta.body);
      return resposta;
    } catch (const Ilegivel& i) {
      return RecusarSoap11(i.motivo);
    }
  }
};

}  // namespace orvo::monitor::teste
