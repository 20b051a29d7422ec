// monitor/nfse/cidade_anterior_sigiss_test_support.h — the older NFS-e component's SigISS city in
// the local homologation service: Brumadinho/MG on SigISS's own layout, reached through the shipped
// city list and the shipped provider file "SigIss.ini" (its row in
// cidades_anteriores_proprias_h_test_support.h).
//
// The city answers as SigISS's service (sigiss_ws.php) does: the SOAP 1.1 rpc operation GerarNota
// (SOAP action "urn:sigiss_ws#GerarNota"), its one part DescricaoRps holding the issuer's login and
// the note's flat fields, without namespace, as SigISS's published schema (GerarNota.xsd) names
// them. That schema was taken from one message and says its items come in any order: the city takes
// only the elements it names, each once, in any order, and checks the forms the layout fixes
// (decimal commas, digits, the RPS date, the taker kind and the tax situation codes). The issuer is
// known by its number at the city (ccm), CNPJ and password. The answer is GerarNotaResponse in
// SigISS's rpc shape (every value typed with xsi:type): RetornoNota with Resultado "1", the note's
// number, its authenticity code and its link, or Resultado "0" and the refusals in DescricaoErros
// (its "id" the city's code): a login it does not know, a note out of the layout, an RPS it converted
// before (with the note it gave). A request it cannot read, or another operation, is a SOAP fault.
// Its notes rise one by one from 5001 and are kept in its records folder across restarts.
#pragma once

#include <libxml/tree.h>

#include <algorithm>
#include <ctime>
#include <regex>
#include <set>
#include <string>

#include "dfe/xml/xml_document.h"
#include "monitor/nfse/cidade_anterior_registrada_test_support.h"
#include "nfse/providers/cidade_leiaute_proprio_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

class CidadeAnteriorSigIss : public CidadeAnteriorRegistrada {
 public:
  static constexpr const char* kMunicipio = "3109006";
  static constexpr const char* kNome = "Brumadinho/MG";
  static constexpr const char* kProvedor = "SigIss";
  static constexpr const char* kExemplo = "nfse-anterior-sigiss-exemplo.ini";
  static constexpr const char* kRegistros = "nfse-anterior-sigiss";
  // The test company's login at the city: its number (ccm) and password ([ide] UsuarioWeb, SenhaWeb).
  static constexpr const char* kCcm = "4455";
  static constexpr const char* kSenha = "hml-4455";
  // The city's codes: an RPS it converted before, a login it does not know, a note out of the layout.
  static constexpr const char* kRpsConvertido = "112";
  static constexpr const char* kLoginInvalido = "101";
  static constexpr const char* kForaDoLeiaute = "120";
  // An RPS of the test company in Brumadinho, in the NFS-e INI form, with its login at the city.
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=41\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\nSituacaoTrib=tp\r\n"
      "UsuarioWeb=4455\r\nSenhaWeb=hml-4455\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=4455\r\nRazao=Empresa Teste\r\nEnder=Rua Itagua\r\n"
      "Numero=100\r\nBairro=Centro\r\nCodMun=3109006\r\nxMun=Brumadinho\r\nUF=MG\r\nCEP=35460000\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
      "CodMun=3109006\r\nxMun=Brumadinho\r\nUF=MG\r\nCEP=35460000\r\nEmail=cliente@example.com\r\n"
      "[ser]\r\nItemListaServico=01.07\r\nCodTribMun=0107\r\nDiscriminacao=Suporte tecnico\r\nCodMun=3109006\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n";

  explicit CidadeAnteriorSigIss(std::filesystem::path ARegistros)
      : CidadeAnteriorRegistrada(std::move(ARegistros), kCaminho,
                                 [this](const orvo::testing::RecordedRequest& r) { return Atender(r); }),
        FNomes(NomesDoEsquema()) {}

  // The one note of a command goes by the generation (MetodoEnvio=0).
  static LinhaCidadeAnterior Linha() { return LinhaDaCidadeAnterior<CidadeAnteriorSigIss>("SigISS", "", "0"); }

 private:
  static constexpr const char* kCaminho = "/brumadinho/ws/sigiss_ws.php";
  static constexpr const char* kNsSoap = "http://schemas.xmlsoap.org/soap/envelope/";
  static constexpr const char* kNsServico = "urn:sigiss_ws";
  static constexpr const char* kAcao = "\"urn:sigiss_ws#GerarNota\"";

  using Elementos = nfse::teste::leiaute_proprio::Elementos;

  // The elements SigISS's published schema names in DescricaoRps.
  static std::set<std::string> NomesDoEsquema() {
    const std::string xsd = orvo::testing::ReadFileBytes(orvo::testing::SharedDataDir() / "schemas" /
                                                         "nfse-providers" / "SigISS" / "GerarNota.xsd");
    static const std::regex nome("<xs:element type=\"xs:string\" name=\"([A-Za-z_]+)\"");
    std::set<std::string> nomes;
    for (std::sregex_iterator it(xsd.begin(), xsd.end(), nome), f; it != f; ++it) nomes.insert((*it)[1].str());
    return nomes;
  }

  static std::vector<const dfe::TOrvoXmlNode*> FilhosElementos(const dfe::TOrvoXmlNode* no) {
    std::vector<const dfe::TOrvoXmlNode*> filhos;
    for (const dfe::TOrvoXmlNode* f : no->Childrens())
      if (f->NodeType() == dfe::TOrvoXmlNodeType::ntElement) filhos.push_back(f);
    return filhos;
  }

  // The first fault of the note in the layout; empty when none.
  std::string ConferirNota(const Elementos& n) const {
    namespace lp = nfse::teste::leiaute_proprio;
    std::set<std::string> vistos;
    for (const auto& [nome, valor] : n) {
      if (!FNomes.contains(nome)) return "Elemento " + nome + " fora do leiaute (GerarNota.xsd)";
      if (!vistos.insert(nome).second) return "Elemento " + nome + " repetido";
      if (valor.find('<') != std::string::npos) return nome + ": elemento dentro do campo";
    }
    static const std::regex digitos("[0-9]+"), valor("[0-9]{1,11}(,[0-9]{1,4})?");
    const auto v = [&n](const char* nome) { return lp::Valor(n, nome); };
    struct Regra {
      const char* nome;
      const std::regex* forma;
      size_t minimo, maximo;
    };
    for (const Regra& r : {Regra{"ccm", &digitos, 1, 15}, Regra{"cnpj", &digitos, 11, 14}, Regra{"senha", nullptr, 1, 10},
                           Regra{"servico", &digitos, 1, 15}, Regra{"valor", &valor, 1, 15}, Regra{"base", &valor, 1, 15},
                           Regra{"tomador_razao", nullptr, 1, 100}, Regra{"tomador_endereco", nullptr, 1, 100},
                           Regra{"tomador_bairro", nullptr, 1, 100}, Regra{"tomador_CEP", &digitos, 8, 8},
                           Regra{"tomador_cod_cidade", &digitos, 7, 7}, Regra{"rps_num", &digitos, 1, 15},
                           Regra{"rps_serie", nullptr, 1, 3}, Regra{"rps_dia", &digitos, 2, 2},
                           Regra{"rps_mes", &digitos, 2, 2}, Regra{"rps_ano", &digitos, 4, 4}}) {
      const std::string t = v(r.nome);
      if (t.size() < r.minimo || t.size() > r.maximo || (r.forma != nullptr && !std::regex_match(t, *r.forma)))
        return std::string(r.nome) + " invalido: '" + t + "'";
    }
    for (const char* nome : {"aliquota_simples", "pis", "cofins", "inss", "irrf", "csll"})
      if (!v(nome).empty() && !std::regex_match(v(nome), valor)) return std::string(nome) + " invalido: '" + v(nome) + "'";
    static const std::set<std::string> situacoes = {"tp", "tt", "is", "im", "nt"};
    if (!situacoes.contains(v("situacao"))) return "situacao invalida: '" + v("situacao") + "'";
    // The taker kind: 1 without a document, 2 a CPF, 3 and 4 a CNPJ (of this city or another).
    const std::string tipo = v("tomador_tipo"), documento = v("tomador_cnpj");
    const bool tipo_certo = (tipo == "1" && documento.empty()) || (tipo == "2" && documento.size() == 11) ||
                            ((tipo == "3" || tipo == "4") && documento.size() == 14);
    if (!tipo_certo || (!documento.empty() && !std::regex_match(documento, digitos)))
      return "tomador_tipo " + tipo + " com o documento '" + documento + "'";
    if ((tipo == "3" || tipo == "4") && (tipo == "3") != (v("tomador_cod_cidade") == kMunicipio))
      return "tomador_tipo " + tipo + " para a cidade do tomador";
    std::tm data{};
    data.tm_mday = std::stoi(v("rps_dia"));
    data.tm_mon = std::stoi(v("rps_mes")) - 1;
    data.tm_year = std::stoi(v("rps_ano")) - 1900;
    data.tm_hour = 12;
    std::tm normal = data;
    if (timegm(&normal) < 0 || normal.tm_mday != data.tm_mday || normal.tm_mon != data.tm_mon || data.tm_year < 100)
      return "data do RPS invalida";
    return {};
  }

  static std::string Tipado(const char* nome, const char* tipo, const std::string& texto) {
    return std::string("<") + nome + " xsi:type=\"xsd:" + tipo + "\">" + EscaparTextoDaCidade(texto) + "</" + nome + ">";
  }
  // GerarNota's answer in SigISS's rpc shape.
  static orvo::testing::CannedResponse Resposta(const std::string& retorno, const std::string& erros, int quantos) {
    return orvo::testing::CannedResponse::Text(
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
                    "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\" xmlns:SOAP-ENV=\"") +
            kNsSoap +
            "\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" xmlns:tns=\"" + kNsServico +
            "\"><SOAP-ENV:Body><ns1:GerarNotaResponse xmlns:ns1=\"" + kNsServico +
            "\"><RetornoNota xsi:type=\"tns:tcRetornoNota\">" + retorno +
            "</RetornoNota><DescricaoErros xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"tns:tcEstruturaDescricaoErros[" +
            std::to_string(quantos) + "]\">" + erros + "</DescricaoErros></ns1:GerarNotaResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>",
        "text/xml; charset=utf-8");
  }
  static orvo::testing::CannedResponse Recusa(const char* codigo, const std::string& texto) {
    return Resposta(Tipado("Resultado", "int", "0") + Tipado("Nota", "int", "") + Tipado("autenticidade", "string", "") +
                        Tipado("LinkImpressao", "string", ""),
                    "<item xsi:type=\"tns:tcEstruturaDescricaoErros\">" + Tipado("id", "string", codigo) +
                        Tipado("DescricaoProcesso", "string", "GerarNota") + Tipado("DescricaoErro", "string", texto) +
                        "</item>",
                    1);
  }

  orvo::testing::CannedResponse Gerar(const Elementos& n) {
    namespace lp = nfse::teste::leiaute_proprio;
    if (lp::Valor(n, "ccm") != kCcm || lp::Valor(n, "cnpj") != "11222333000181" || lp::Valor(n, "senha") != kSenha)
      return Recusa(kLoginInvalido, "Prestador nao encontrado: ccm, cnpj ou senha invalidos");
    if (std::string e = ConferirNota(n); !e.empty()) return Recusa(kForaDoLeiaute, e);
    const std::string rps = lp::Valor(n, "rps_num"), serie = lp::Valor(n, "rps_serie");
    int ultima = 5000;
    for (const auto& e : FEmitidas) {
      ultima = std::max(ultima, std::stoi(e.at("numero")));
      if (e.at("rps") == rps && e.at("serie") == serie)
        return Recusa(kRpsConvertido, "RPS " + rps + " serie " + serie + " ja convertido na nota " + e.at("numero"));
    }
    const std::string numero = std::to_string(ultima + 1);
    FEmitidas.push_back({{"numero", numero}, {"autenticidade", "BRU" + numero + "SIG"}, {"rps", rps}, {"serie", serie},
                         {"emissao", AgoraNaCidade("%Y-%m-%dT%H:%M:%S")}});
    Guardar();
    const auto& e = FEmitidas.back();
    return Resposta(Tipado("Resultado", "int", "1") + Tipado("Nota", "int", numero) +
                        Tipado("autenticidade", "string", e.at("autenticidade")) +
                        Tipado("LinkImpressao", "string", Url() + "/nota?numero=" + numero + "&autenticidade=" + e.at("autenticidade")),
                    "", 0);
  }

  orvo::testing::CannedResponse Atender(const orvo::testing::RecordedRequest& r) {
    const std::lock_guard<std::mutex> trava(FTrava);
    try {
      dfe::TOrvoXmlDocument doc;
      const dfe::TOrvoXmlNode* raiz = EnvelopeSoap11(r, kAcao, false, kNsSoap, doc);
      const dfe::TOrvoXmlNode* corpo = nullptr;
      for (const dfe::TOrvoXmlNode* f : FilhosElementos(raiz))
        if (f->LocalName() == "Body" && Ns(f) == kNsSoap) corpo = f;
      if (corpo == nullptr) throw Ilegivel{"no SOAP body"};
      // The rpc operation (its element in the service's namespace or in none), its one part
      // DescricaoRps in none, as the published schema has it.
      const auto operacao = FilhosElementos(corpo);
      if (operacao.size() != 1 || operacao[0]->LocalName() != "GerarNota" ||
          (Ns(operacao[0]) != kNsServico && !Ns(operacao[0]).empty()))
        throw Ilegivel{"the body is no GerarNota"};
      const auto partes = FilhosElementos(operacao[0]);
      if (partes.size() != 1 || partes[0]->LocalName() != "DescricaoRps" || !Ns(partes[0]).empty())
        throw Ilegivel{"GerarNota's one part is DescricaoRps, without namespace"};
      Elementos campos;
      if (!nfse::teste::leiaute_proprio::Filhos(partes[0]->InnerXml(), campos)) throw Ilegivel{"DescricaoRps fora do leiaute"};
      for (auto& [nome, valor] : campos) {
        std::string motivo;
        valor = orvo::testing::DecodificarTextoXml(valor, motivo);
        if (!motivo.empty()) throw Ilegivel{nome + ": " + motivo};
      }
      orvo::testing::CannedResponse resposta = Gerar(campos);
      if (resposta.body.find(">0</Resultado>") != std::string::npos) FRecusas.push_back(resposta.body);
      return resposta;
    } catch (const Ilegivel& i) {
      return RecusarSoap11(i.motivo);
    }
  }

  const std::set<std::string> FNomes;
};

}  // namespace orvo::monitor::teste
