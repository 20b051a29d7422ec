// monitor/nfse/cidade_anterior_egoverne_test_support.h — the older NFS-e component's e-Governe ISS
// city in the local homologation service: Osasco/SP on e-Governe's own layout, reached through the
// shipped city list and the shipped provider file "EgoverneISS.ini" (its row in
// cidades_anteriores_proprias_d_test_support.h).
//
// The city answers as e-Governe's service does: the SOAP 1.1 operation Emitir of the contract
// "INotaFiscalEletronicaServico" (namespace http://tempuri.org/, SOAP action
// ".../INotaFiscalEletronicaServico/Emitir"), its one parameter "request" holding one NotaFiscal of
// the service's data contracts (the note in the Mensagem namespace, its fields in the Prestador
// namespace, the taker's in the Contribuinte namespace), its answer "EmitirResult" with Erro, the
// note's number, its authenticator and its link. e-Governe publishes no schema: the city checks
// what the layout fixes, each element's namespace, the fields in the layout's order with their
// sizes and forms, and one of the taker's CNPJ and CPF. The issuer is known by the access key the
// city gave it (ChaveAutenticacao); as e-Governe serves homologation and production on one address,
// this homologation city takes test notes only (Homologacao true). What it refuses is Erro true with
// its text, nothing issued: a wrong key, a production note, a receipt (the RPS number) it issued
// before. A request it cannot read, or another operation, is a SOAP fault. Its notes rise one by
// one from 3001 and are kept in its records folder across restarts.
#pragma once

#include <libxml/tree.h>

#include <algorithm>
#include <string>

#include "dfe/xml/xml_document.h"
#include "monitor/nfse/cidade_anterior_registrada_test_support.h"
#include "nfse/providers/cidade_leiaute_proprio_test_support.h"

namespace orvo::monitor::teste {

class CidadeAnteriorEGoverne : public CidadeAnteriorRegistrada {
 public:
  static constexpr const char* kMunicipio = "3534401";
  static constexpr const char* kNome = "Osasco/SP";
  static constexpr const char* kProvedor = "EgoverneISS";
  static constexpr const char* kExemplo = "nfse-anterior-egoverne-exemplo.ini";
  static constexpr const char* kRegistros = "nfse-anterior-egoverne";
  // The access key the city gave the test company (the settings' [NFSe] WSChaveAcesso).
  static constexpr const char* kChaveAcesso = "egov-osasco-homologacao-3f9a2c71";
  // The text refusing a receipt it issued before (e-Governe's answers carry no code).
  static constexpr const char* kReciboJaEmitido = "ja emitido";
  // An RPS of the test company in Osasco, in the NFS-e INI form, marked as a homologation note
  // (Producao=0), with the cities' names e-Governe takes (xMun).
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=41\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\nProducao=0\r\n"
      "OutrasInformacoes=Suporte tecnico\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\nEnder=Avenida dos Autonomistas\r\n"
      "Numero=1000\r\nBairro=Centro\r\nCodMun=3534401\r\nxMun=Osasco\r\nUF=SP\r\nCEP=06020010\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
      "CodMun=3534401\r\nxMun=Osasco\r\nUF=SP\r\nCEP=06010000\r\nEmail=cliente@example.com\r\n"
      "[ser]\r\nItemListaServico=01.07\r\nCodTribMun=0107\r\nDiscriminacao=Suporte tecnico\r\nCodMun=3534401\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n";

  explicit CidadeAnteriorEGoverne(std::filesystem::path ARegistros)
      : CidadeAnteriorRegistrada(std::move(ARegistros), kCaminho,
                                 [this](const orvo::testing::RecordedRequest& r) { return Atender(r); }) {}

  // The one note of a command goes by the emission (MetodoEnvio=0); the settings name the key.
  static LinhaCidadeAnterior Linha() {
    LinhaCidadeAnterior l = LinhaDaCidadeAnterior<CidadeAnteriorEGoverne>("e-Governe ISS", "", "0");
    l.ajustes = {{"WSChaveAcesso", kChaveAcesso}};
    return l;
  }

 private:
  static constexpr const char* kCaminho = "/EissnfeWebServices/NotaFiscalEletronica.svc";
  static constexpr const char* kNsSoap = "http://schemas.xmlsoap.org/soap/envelope/";
  static constexpr const char* kNsServico = "http://tempuri.org/";
  static constexpr const char* kAcao = "\"http://tempuri.org/INotaFiscalEletronicaServico/Emitir\"";
  static constexpr const char* kNsMensagem = "http://schemas.datacontract.org/2004/07/Eissnfe.Negocio.WebServices.Mensagem";
  static constexpr const char* kNsPrestador =
      "http://schemas.datacontract.org/2004/07/Eissnfe.Dominio.DataTransferObject.Prestador";
  static constexpr const char* kNsContribuinte =
      "http://schemas.datacontract.org/2004/07/Eissnfe.Dominio.DataTransferObject.Contribuinte";

  using Elementos = nfse::teste::leiaute_proprio::Elementos;
  using Campo = nfse::teste::leiaute_proprio::Campo;
  using Forma = nfse::teste::leiaute_proprio::Forma;

  // The one child element of that name and namespace; a request without it cannot be read.
  static const dfe::TOrvoXmlNode* Filho(const dfe::TOrvoXmlNode* no, const char* nome, const char* ns) {
    for (const dfe::TOrvoXmlNode* f : no->Childrens())
      if (f->NodeType() == dfe::TOrvoXmlNodeType::ntElement && f->LocalName() == nome && Ns(f) == ns) return f;
    throw Ilegivel{std::string("no ") + nome + " of namespace " + ns + " in " + no->LocalName()};
  }
  // Every element under the node in the namespace given, its groups' elements in theirs.
  static void ConferirNamespaces(const dfe::TOrvoXmlNode* no, const char* ns) {
    for (const dfe::TOrvoXmlNode* f : no->Childrens()) {
      if (f->NodeType() != dfe::TOrvoXmlNodeType::ntElement) continue;
      if (Ns(f) != ns) throw Ilegivel{f->LocalName() + " in namespace '" + Ns(f) + "', not " + ns};
      if (f->LocalName() == "Tomador") ConferirNamespaces(f, kNsContribuinte);
      if (f->LocalName() == "Endereco") ConferirNamespaces(f, ns);
    }
  }

  // The first fault of the note in the layout (its fields in order, sizes and forms); empty when
  // none.
  static std::string ConferirNota(const Elementos& n) {
    namespace lp = nfse::teste::leiaute_proprio;
    const auto tf = [](const char* nome) { return Campo{nome, 5, Forma::VerdadeiroFalso}; };
    const auto opcional = [](const char* nome, size_t tamanho, Forma forma = Forma::Livre) {
      return Campo{nome, tamanho, forma, true};
    };
    const std::vector<Campo> nota = {
        {"Aliquota", 15, Forma::Decimal}, {"Atividade", 9, Forma::Preenchido},
        {"CEPPrestacaoServico", 36, Forma::Preenchido}, {"ChaveAutenticacao", 36, Forma::Preenchido},
        {"CidadePrestacaoServico", 36, Forma::Preenchido}, {"EnderecoPrestacaoServico", 36, Forma::Preenchido},
        {"EstadoPrestacaoServico", 2, Forma::Preenchido, false, 2}, tf("Homologacao"),
        opcional("InformacoesAdicionais", 2300), tf("NotificarTomadorPorEmail"), opcional("NumeroRecibo", 15, Forma::Digitos),
        tf("SubstituicaoTributaria"), opcional("Tomador", 0, Forma::Grupo), tf("TomadorEstrangeiro"),
        {"Valor", 15, Forma::Decimal}, opcional("ValorCSLL", 15, Forma::Decimal), opcional("ValorCOFINS", 15, Forma::Decimal),
        {"ValorDeducao", 15, Forma::Decimal}, opcional("ValorINSS", 15, Forma::Decimal),
        opcional("ValorIR", 15, Forma::Decimal), opcional("ValorOutrosImpostos", 15, Forma::Decimal),
        opcional("ValorPisPasep", 15, Forma::Decimal)};
    if (std::string e = lp::ConferirCampos(n, nota); !e.empty()) return e;
    const std::string tomador = lp::Valor(n, "Tomador");
    if (tomador.empty()) return {};
    Elementos t, endereco;
    if (!lp::Filhos(tomador, t)) return "Tomador fora do leiaute";
    const std::vector<Campo> campos = {
        {"CNPJ", 14, Forma::Livre}, {"CPF", 14, Forma::Livre}, {"DDD", 3, Forma::Livre}, {"Email", 120, Forma::Livre},
        {"Endereco", 0, Forma::Grupo}, opcional("InscricaoMunicipal", 11), {"Nome", 120, Forma::Preenchido},
        {"Telefone", 8, Forma::Livre}};
    if (std::string e = lp::ConferirCampos(t, campos); !e.empty()) return "Tomador: " + e;
    // One document, the other empty: a CNPJ of 14 digits or a CPF of 11.
    const std::string cnpj = lp::Valor(t, "CNPJ"), cpf = lp::Valor(t, "CPF");
    const bool so_digitos = (cnpj + cpf).find_first_not_of("0123456789") == std::string::npos;
    if (!so_digitos || !((cnpj.size() == 14 && cpf.empty()) || (cpf.size() == 11 && cnpj.empty())))
      return "Tomador: CNPJ ou CPF invalido";
    if (!lp::Filhos(lp::Valor(t, "Endereco"), endereco)) return "Endereco fora do leiaute";
    const std::vector<Campo> local = {
        {"Bairro", 50, Forma::Preenchido}, {"CEP", 8, Forma::Digitos, false, 8}, {"Cidade", 50, Forma::Preenchido},
        opcional("Complemento", 30), {"Estado", 2, Forma::Preenchido, false, 2}, {"Logradouro", 50, Forma::Preenchido},
        {"Numero", 9, Forma::Preenchido}, {"Pais", 8, Forma::Preenchido}, {"TipoLogradouro", 10, Forma::Livre}};
    if (std::string e = lp::ConferirCampos(endereco, local); !e.empty()) return "Endereco: " + e;
    return {};
  }

  // The answer of Emitir: the result's elements in the data-contract's order.
  static orvo::testing::CannedResponse Resultado(const std::string& elementos) {
    return orvo::testing::CannedResponse::Text(
        std::string("<s:Envelope xmlns:s=\"") + kNsSoap + "\"><s:Body><EmitirResponse xmlns=\"" + kNsServico +
            "\"><EmitirResult xmlns:a=\"" + kNsMensagem + "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" +
            elementos + "</EmitirResult></EmitirResponse></s:Body></s:Envelope>",
        "text/xml; charset=utf-8");
  }
  static orvo::testing::CannedResponse Recusa(const std::string& texto) {
    return Resultado("<a:Erro>true</a:Erro><a:MensagemErro>" + EscaparTextoDaCidade(texto) + "</a:MensagemErro>");
  }
  std::string Link(const std::map<std::string, std::string>& e) {
    return Url() + "/nota?numero=" + e.at("numero") + "&autenticador=" + e.at("autenticador");
  }

  orvo::testing::CannedResponse Emitir(const Elementos& n) {
    namespace lp = nfse::teste::leiaute_proprio;
    if (lp::Valor(n, "ChaveAutenticacao") != kChaveAcesso) return Recusa("Chave de autenticacao invalida");
    if (std::string e = ConferirNota(n); !e.empty()) return Recusa(e);
    if (lp::Valor(n, "Homologacao") != "true")
      return Recusa("Nota de producao nao aceita no ambiente de homologacao (Homologacao false)");
    const std::string recibo = lp::Valor(n, "NumeroRecibo");
    int ultima = 3000;
    for (const auto& e : FEmitidas) {
      ultima = std::max(ultima, std::stoi(e.at("numero")));
      if (!recibo.empty() && e.at("recibo") == recibo)
        return Recusa("Recibo " + recibo + " " + kReciboJaEmitido + ": nota " + e.at("numero"));
    }
    const std::string numero = std::to_string(ultima + 1);
    FEmitidas.push_back({{"numero", numero}, {"autenticador", "OSA" + numero + "EGV"}, {"recibo", recibo},
                         {"emissao", AgoraNaCidade("%Y-%m-%dT%H:%M:%S")}});
    Guardar();
    const auto& e = FEmitidas.back();
    return Resultado("<a:Autenticador>" + e.at("autenticador") + "</a:Autenticador><a:Erro>false</a:Erro><a:Link>" +
                     EscaparTextoDaCidade(Link(e)) + "</a:Link><a:Numero>" + numero + "</a:Numero>");
  }

  orvo::testing::CannedResponse Atender(const orvo::testing::RecordedRequest& r) {
    const std::lock_guard<std::mutex> trava(FTrava);
    try {
      dfe::TOrvoXmlDocument doc;
      const dfe::TOrvoXmlNode* raiz = EnvelopeSoap11(r, kAcao, false, kNsSoap, doc);
      const dfe::TOrvoXmlNode* pedido = Filho(Filho(Filho(raiz, "Body", kNsSoap), "Emitir", kNsServico), "request", kNsServico);
      const dfe::TOrvoXmlNode* nota = Filho(pedido, "NotaFiscal", kNsMensagem);
      ConferirNamespaces(nota, kNsPrestador);
      Elementos campos;
      if (!nfse::teste::leiaute_proprio::Filhos(nota->InnerXml(), campos)) throw Ilegivel{"NotaFiscal fora do leiaute"};
      orvo::testing::CannedResponse resposta = Emitir(campos);
      if (resposta.body.find("<a:Erro>true") != std::string::npos) FRecusas.push_back(resposta.body);
      return resposta;
    } catch (const Ilegivel& i) {
      return RecusarSoap11(i.motivo);
    }
  }
};

}  // namespace orvo::monitor::teste
