// monitor/nfse/cidade_anterior_lencois_test_support.h — the older NFS-e component's Lencois city in
// the local homologation service: Divinolândia/SP on Lencois's own layout ("Nota" 1.1), reached
// through the shop's own section of its city list (no list nor public source gives Lencois a
// municipality) and the shipped provider file "Lencois.ini" (its row in
// cidades_anteriores_proprias_lencois_test_support.h).
//
// The city answers as Lencois's service does: SOAP 1.2 on one address, the action in the content
// type ("http://tempuri.org/GerarNotaFiscal"), the operation "GerarNotaFiscal" of the namespace
// "http://tempuri.org/" holding the issuer's municipal registration ("inscricaoMunicipal"), the
// web-service password the city gave it ("validacao") and the document as text ("xml"); the answer
// in "GerarNotaFiscalResponse/GerarNotaFiscalResult", as text: "Retorno" with the note's link
// ("url") and the NFS-e ("Nota"), or the refusals ("Erros/Erro", "Codigo" and "Descricao"). A wrong
// registration or password is refused before anything else. Lencois publishes no schema: the city
// checks what the layout fixes — the document's namespace text "NotaFiscal-Geracao.xsd" and version
// "1.1", its elements in the layout's order, the issuer it knows, the PAS number (1 to 5 digits) and
// date, the taker's document, the description of 1 to 1,000 characters, the amounts as numbers with
// a point. A PAS it converted before is refused ("E41"), nothing issued; each note is issued at once,
// numbered after the last (from 301), and returned with the data sent. What it issued is kept in its
// records folder and read back when it starts again; a request it cannot read is a SOAP 1.2 fault.
#pragma once

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "monitor/nfse/cidade_anterior_registrada_test_support.h"
#include "tests/support/servico_municipal.h"

namespace orvo::monitor::teste {

class CidadeAnteriorLencois : public CidadeAnteriorRegistrada {
 public:
  static constexpr const char* kMunicipio = "3513900";
  static constexpr const char* kNome = "Divinolândia/SP";
  static constexpr const char* kProvedor = "Lencois";
  static constexpr const char* kExemplo = "nfse-anterior-lencois-exemplo.ini";
  static constexpr const char* kRegistros = "nfse-anterior-lencois";
  static constexpr const char* kCnpj = "11222333000181";
  // The layout's registration has five characters at most.
  static constexpr const char* kInscricao = "4455";
  static constexpr const char* kSenha = "lencois-divino-7c21";
  static constexpr const char* kRpsJaInformado = "E41";
  static constexpr int kPrimeiraNota = 301;
  // The section a shop of Divinolândia adds to its city list (the shipped one has none); the
  // service writes the addresses of its city into it.
  static constexpr const char* kSecaoDaLoja = "[3513900]\r\nProvedor=Lencois\r\nNome=Divinolandia\r\nUF=SP\r\n";
  // An RPS of the test company in Divinolândia, in the NFS-e INI form, with the city's password.
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=31\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
      "SenhaWeb=lencois-divino-7c21\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=4455\r\nRazao=Empresa Teste\r\nEnder=Rua Sete de Setembro\r\n"
      "Numero=100\r\nBairro=Centro\r\nCodMun=3513900\r\nxMun=Divinolandia\r\nUF=SP\r\nCEP=13780000\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nCompl=Sala 2\r\n"
      "Bairro=Centro\r\nCodMun=3513900\r\nxMun=Divinolandia\r\nUF=SP\r\nCEP=13780000\r\nEmail=cliente@example.com\r\n"
      "[ser]\r\nItemListaServico=01.07\r\nDiscriminacao=Suporte tecnico\r\nCodMun=3513900\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n";

  explicit CidadeAnteriorLencois(std::filesystem::path ARegistros)
      : CidadeAnteriorRegistrada(std::move(ARegistros), kCaminho,
                                 [this](const orvo::testing::RecordedRequest& r) { return Atender(r); }) {}

  // The one RPS of a command goes by the generation (MetodoEnvio=0); the shop's list holds its
  // section.
  static LinhaCidadeAnterior Linha() {
    LinhaCidadeAnterior l = LinhaDaCidadeAnterior<CidadeAnteriorLencois>("Lencois 1.1", "", "0");
    l.secaoDaLoja = kSecaoDaLoja;
    return l;
  }

 private:
  static constexpr const char* kCaminho = "/lencois/nfse/ws.asmx";
  static constexpr const char* kNameSpace = "http://tempuri.org/";
  using No = const dfe::TOrvoXmlNode*;


  static std::string T(No no, const char* nome) { return dfe::resposta::Texto(no, nome); }
  static std::string E(const std::string& nome, const std::string& valor) {
    return "<" + nome + ">" + EscaparTextoDaCidade(valor) + "</" + nome + ">";
  }
  static std::string Erro(const std::string& codigo, const std::string& texto) {
    return "<Retorno><Erros><Erro>" + E("Codigo", codigo) + E("Descricao", texto) + "</Erro></Erros></Retorno>";
  }
  static size_t Caracteres(const std::string& texto) {
    return static_cast<size_t>(
        std::count_if(texto.begin(), texto.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  }
  // The names of an element's children, in order.
  static std::vector<std::string> Filhos(No no) {
    std::vector<std::string> nomes;
    if (no == nullptr) return nomes;
    for (const dfe::TOrvoXmlNode* f : no->Childrens())
      if (f->NodeType() == dfe::TOrvoXmlNodeType::ntElement) nomes.push_back(f->LocalName());
    return nomes;
  }
  // Whether the names follow the layout's order, each at most once, the required ones all there.
  static bool NaOrdem(const std::vector<std::string>& nomes, const std::vector<std::pair<std::string, bool>>& leiaute) {
    size_t i = 0;
    for (const auto& [nome, exigido] : leiaute) {
      if (i < nomes.size() && nomes[i] == nome) {
        ++i;
      } else if (exigido) {
        return false;
      }
    }
    return i == nomes.size();
  }

  // The first fault of the document; empty when none.
  static std::string ConferirNota(const std::string& m, No nota) {
    if (nota == nullptr || nota->LocalName() != "Nota" || m.rfind("<Nota xmlns=\"NotaFiscal-Geracao.xsd\">", 0) != 0)
      return "Documento fora do leiaute.";
    static const std::vector<std::pair<std::string, bool>> leiaute = {
        {"Versao", true},       {"InscricaoMunicipal", true}, {"PASNF", true},          {"Tomador", true},
        {"CidadeExecucao", false}, {"Descricao", true},       {"ValorTotal", true},     {"ValorDeducao", true},
        {"Aliquota", true},     {"ValorPIS", false},          {"ValorCOFINS", false},   {"RetencaoIRRF", true},
        {"RetencaoINSS", true}, {"RetencaoPIS", true},        {"RetencaoCOFINS", true}, {"RetencaoCSLL", true},
        {"EnviarEmail", true},  {"TributacaoISS", true},      {"RecolhimentoFora", false}};
    if (!NaOrdem(Filhos(nota), leiaute)) return "Elementos da nota fora da ordem do leiaute.";
    if (T(nota, "Versao") != "1.1") return "Versao do leiaute invalida.";
    if (T(nota, "InscricaoMunicipal") != kInscricao) return "Prestador nao cadastrado.";
    static const std::regex pas("[0-9]{1,5}"), data("20[0-9]{2}-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])"),
        documento("[0-9]{11}|[0-9]{14}"), valor("[0-9]{1,12}\\.[0-9]{2}"), aliquota("[0-9]{1,3}\\.[0-9]{6}"),
        municipio("[0-9]{7}");
    No pasnf = dfe::resposta::Filho(nota, "PASNF");
    if (!std::regex_match(T(pasnf, "Numero"), pas) || !std::regex_match(T(pasnf, "Data"), data))
      return "PAS invalido.";
    No tomador = dfe::resposta::Filho(nota, "Tomador");
    if (!std::regex_match(T(tomador, "CPF_CNPJ"), documento)) return "Documento do tomador invalido.";
    if (No e = dfe::resposta::Filho(tomador, "Endereco");
        e == nullptr || T(e, "Logradouro").empty() || !std::regex_match(T(e, "Municipio"), municipio))
      return "Endereco do tomador invalido.";
    const std::string descricao = T(nota, "Descricao");
    if (descricao.empty() || Caracteres(descricao) > 1000) return "Descricao deve ter de 1 a 1000 caracteres.";
    for (const char* nome : {"ValorTotal", "ValorDeducao", "RetencaoIRRF", "RetencaoINSS", "RetencaoPIS",
                             "RetencaoCOFINS", "RetencaoCSLL"})
      if (!std::regex_match(T(nota, nome), valor)) return std::string("Valor invalido em ") + nome + ".";
    if (!std::regex_match(T(nota, "Aliquota"), aliquota)) return "Aliquota invalida.";
    if (T(nota, "ValorTotal") == "0.00") return "Valor total nao informado.";
    return {};
  }

  // The NFS-e as the answer carries it: what the city gave it, then the data sent.
  std::string Nfse(No nota, const std::map<std::string, std::string>& e) const {
    No tomador = dfe::resposta::Filho(nota, "Tomador");
    No endereco = dfe::resposta::Filho(tomador, "Endereco");
    const double total = std::stod(T(nota, "ValorTotal")), deducao = std::stod(T(nota, "ValorDeducao"));
    const double aliquota = std::stod(T(nota, "Aliquota"));
    char base[32], iss[32];
    std::snprintf(base, sizeof base, "%.2f", total - deducao);
    std::snprintf(iss, sizeof iss, "%.2f", (total - deducao) * aliquota / 100.0);
    std::string valores;
    for (const char* nome : {"ValorTotal", "ValorDeducao", "Aliquota", "ValorPIS", "ValorCOFINS", "RetencaoIRRF",
                             "RetencaoINSS", "RetencaoPIS", "RetencaoCOFINS", "RetencaoCSLL"})
      if (dfe::resposta::Filho(nota, nome) != nullptr) valores += E(nome, T(nota, nome));
    return "<Nota>" + E("Situacao", "1") + E("Numero", e.at("numero")) + E("EmissaoData", e.at("data")) +
           E("CodigoValidacao", e.at("codigo")) + "<Prestador>" + E("Inscricao", kCnpj) +
           E("InscricaoMunicipal", kInscricao) + E("RazaoSocial", "Empresa Teste") +
           // Not opting for the Simples Nacional: the RPS carries the PIS and COFINS it owes.
           E("SuperSimples", dfe::resposta::Filho(nota, "ValorPIS") != nullptr ? "0" : "1") +
           // The issuer's address as the city registered it.
           "<Endereco>" + E("Logradouro", "Rua Sete de Setembro") + E("Numero", "100") + E("Bairro", "Centro") +
           E("CidadeIBGE", kMunicipio) + E("Cidade", "Divinolandia") + E("Estado", "SP") + E("Cep", "13780000") +
           "</Endereco>" +
           // Where the service was done, as the RPS said.
           (T(nota, "CidadeExecucao").empty() ? std::string()
                                              : "<Atividade>" + E("CidadeExecucao", T(nota, "CidadeExecucao")) + "</Atividade>") +
           "</Prestador>" +
           "<PAS>" + E("Numero", e.at("pas")) + E("DataGeracao", e.at("datapas")) +
           E("DataProcessamento", e.at("data") + "T" + e.at("hora")) + "</PAS>" + E("Descricao", T(nota, "Descricao")) +
           "<Tomador>" + E("Inscricao", T(tomador, "CPF_CNPJ")) + E("Nome", T(tomador, "Nome")) +
           E("Email", T(tomador, "Email")) + "<Endereco>" + E("CidadeIBGE", T(endereco, "Municipio")) +
           E("Logradouro", T(endereco, "Logradouro")) + E("Numero", T(endereco, "Numero")) +
           E("Complemento", T(endereco, "Complemento")) + E("Bairro", T(endereco, "Bairro")) +
           // The city names its own municipality.
           (T(endereco, "Municipio") == kMunicipio ? E("Cidade", "Divinolandia") + E("Estado", "SP") : std::string()) +
           E("TipoPessoa", T(tomador, "CPF_CNPJ").size() == 14 ? "1" : "0") + "</Endereco></Tomador>" +
           E("BaseDeCalculo", base) + E("ValorISS", iss) + valores + "</Nota>";
  }

  std::string Gerar(const std::string& m) {
    dfe::TOrvoXmlDocument doc;
    try {
      doc.LoadFromXml(m);
    } catch (const std::exception&) {
      return Erro("E10", "XML mal formado.");
    }
    No nota = doc.Root();
    if (const std::string e = ConferirNota(m, nota); !e.empty()) return Erro("E11", e);
    const std::string pas = T(dfe::resposta::Filho(nota, "PASNF"), "Numero");
    int ultima = kPrimeiraNota - 1;
    for (const auto& e : FEmitidas) {
      ultima = std::max(ultima, std::stoi(e.at("numero")));
      if (e.at("pas") == pas)
        return Erro(kRpsJaInformado, "PAS " + pas + " ja convertido na NFS-e " + e.at("numero") + ".");
    }
    const std::string numero = std::to_string(ultima + 1);
    FEmitidas.push_back({{"numero", numero}, {"pas", pas}, {"codigo", "LD" + numero + "V"},
                         {"data", AgoraNaCidade("%Y-%m-%d")}, {"hora", AgoraNaCidade("%H:%M:%S")},
                         {"datapas", T(dfe::resposta::Filho(nota, "PASNF"), "Data")}});
    Guardar();
    return "<Retorno>" + E("url", Url() + "/nota?n=" + numero) + Nfse(nota, FEmitidas.back()) + "</Retorno>";
  }

  orvo::testing::CannedResponse Atender(const orvo::testing::RecordedRequest& r) {
    const std::lock_guard<std::mutex> trava(FTrava);
    try {
      const orvo::testing::PedidoGravado p = orvo::testing::LerPedido(r);
      if (r.method != "POST" || p.versaoSoap != 12 || p.contentType.rfind("application/soap+xml", 0) != 0)
        throw Ilegivel{"SOAP 1.2 esperado"};
      if (p.acaoNoConteudo != std::string(kNameSpace) + "GerarNotaFiscal")
        throw Ilegivel{"acao " + p.acaoNoConteudo + " nao servida"};
      const size_t dois = p.elemento.find(':');
      if (dois == std::string::npos || p.elemento.substr(dois + 1) != "GerarNotaFiscal")
        throw Ilegivel{"operacao " + p.elemento + " nao servida"};
      const std::string declaracao = "xmlns:" + p.elemento.substr(0, dois) + "=\"" + kNameSpace + "\"";
      if (std::find(p.declaracoesEnvelope.begin(), p.declaracoesEnvelope.end(), declaracao) ==
          p.declaracoesEnvelope.end())
        throw Ilegivel{"operacao fora do espaco de nomes " + std::string(kNameSpace)};
      const auto parametro = [&r](const char* nome) {
        std::string motivo;
        const std::string valor = orvo::testing::Desempacotar(r, {nome, orvo::testing::Embalagem::Escapado, ""}, motivo);
        if (!motivo.empty()) throw Ilegivel{std::string("parametro ") + nome + ": " + motivo};
        return valor;
      };
      std::string resposta;
      if (parametro("inscricaoMunicipal") != kInscricao)
        resposta = Erro("E01", "Prestador nao cadastrado.");
      else if (parametro("validacao") != kSenha)
        resposta = Erro("E02", "Validacao invalida.");
      else
        resposta = Gerar(parametro("xml"));
      if (resposta.find("<Erros>") != std::string::npos) FRecusas.push_back(resposta);
      return orvo::testing::CannedResponse::Text(
          orvo::testing::RespostaSoap(12, "GerarNotaFiscalResponse", std::string("xmlns=\"") + kNameSpace + "\"",
                                      "GerarNotaFiscalResult", resposta, orvo::testing::Carga::Escapada),
          "application/soap+xml; charset=utf-8");
    } catch (const Ilegivel& i) {
      FRecusas.push_back(i.motivo);
      return orvo::testing::FalhaSoap(12, "soap:Sender", i.motivo, true);
    }
  }
};

}  // namespace orvo::monitor::teste
