// monitor/nfse/cidade_anterior_infisc_test_support.h — the older NFS-e component's Infisc city in the
// local homologation service: Canoas/RS on Infisc's own layout 1.00, reached through the shipped city
// list and the shipped provider file "Infisc.ini" (its row in
// cidades_anteriores_proprias_e_test_support.h).
//
// The city answers as Infisc's service does: SOAP 1.1 on one address, an empty SOAP action, the
// operation element (enviarLoteNotasRequest, obterCriticaLoteRequest) holding the layout's message,
// each message checked against Infisc's published schema (NFSe-Infisc-v1.xsd) and its issuer (the
// CNPJ it registered). Infisc's note is the NFS-e the issuer wrote and numbered: the city takes a
// note whose issuer is the batch's, whose number is given and whose access key is the one of its
// state, issuer, model, series, number and code; a note of a series and number it issued before is
// refused ("540 Error", the local service's code: no table of Infisc's codes is in the shared data),
// the batch then issuing nothing. An accepted batch gets its number (from 9001) and is processed at
// once: the situation query by that number answers "100" with each note's access key. What it
// issued is kept in the records folder across restarts. A request it cannot read is a SOAP fault.
//
// Garibaldi/RS on layout 1.1 (CidadeAnteriorInfisc11) answers the same way: its messages checked
// against the one published schema of 1.1 (Parobé's nfse-parobe-v1-1.xsd), the note's issuer in its
// "prest" group. The shipped list gives Garibaldi to 1.00: a shop of a city hall on 1.1 names
// "Infisc-v11" in the municipality's section of its own city list.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "monitor/nfse/cidade_anterior_registrada_test_support.h"
#include "monitor/nfse/cidades_anteriores_proprias_b_comum_test_support.h"
#include "tests/support/servico_municipal.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

class CidadeAnteriorInfisc : public CidadeAnteriorRegistrada {
 public:
  static constexpr const char* kMunicipio = "4304606";
  static constexpr const char* kNome = "Canoas/RS";
  static constexpr const char* kProvedor = "Infisc";
  static constexpr const char* kExemplo = "nfse-anterior-infisc-exemplo.ini";
  static constexpr const char* kRegistros = "nfse-anterior-infisc";
  // The issuer the city registered.
  static constexpr const char* kCnpj = "11222333000181";
  // The city's code refusing a note it issued before.
  static constexpr const char* kNotaJaEmitida = "540";
  // An RPS of the test company in Canoas, in the NFS-e INI form: the provider's address, which the
  // layout's note carries.
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=41\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\nFantasia=Loja Teste\r\n"
      "Ender=Rua das Palmeiras\r\nNumero=100\r\nCompl=Sala 1\r\nBairro=Centro\r\nCodMun=4304606\r\nUF=RS\r\n"
      "CEP=92010000\r\nFone=5133334444\r\nEmail=nf@exemplo.com.br\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nCompl=Casa\r\n"
      "Bairro=Centro\r\nCodMun=4304606\r\nUF=RS\r\nCEP=92020000\r\nFone=5133335555\r\nEmail=cliente@example.com\r\n"
      "[ser]\r\nItemListaServico=01.07\r\nCodTribMun=07\r\nDiscriminacao=Suporte tecnico\r\nCodMun=4304606\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n";

  explicit CidadeAnteriorInfisc(std::filesystem::path ARegistros) : CidadeAnteriorInfisc(std::move(ARegistros), kCaminho, false) {}

  // The layout's batch is asynchronous only: the send, then the situation by the batch's number.
  static LinhaCidadeAnterior Linha() { return LinhaDaCidadeAnterior<CidadeAnteriorInfisc>("Infisc 1.00", "Infisc/1.00", "1"); }

 protected:
  // The city on that path, of layout 1.1 or 1.00.
  CidadeAnteriorInfisc(std::filesystem::path ARegistros, const char* caminho, bool v11)
      : CidadeAnteriorRegistrada(std::move(ARegistros), caminho,
                                 [this](const orvo::testing::RecordedRequest& r) { return Atender(r); }),
        FEsquema(v11 ? "nfse-parobe-v1-1.xsd" : "NFSe-Infisc-v1.xsd"),
        FGrupoEmitente(v11 ? "prest" : "emit") {}

 private:
  static constexpr const char* kCaminho = "/canoas/services/nfse/ws/Servicos";
  static constexpr int kPrimeiroLote = 9001;

  using No = const dfe::TOrvoXmlNode*;
  // A refusal in the layout's reply: situation "200" and its reason.
  struct Recusa {
    std::string motivo;
  };

  // The layout's published schema and the group of the note's issuer.
  const std::string FEsquema;
  const std::string FGrupoEmitente;

  std::filesystem::path Esquema() const {
    return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Infisc" / FEsquema;
  }
  static std::string T(No no, const char* nome) { return dfe::resposta::Texto(no, nome); }
  static No F(No no, const char* nome) { return dfe::resposta::Filho(no, nome); }
  static std::string E(const std::string& nome, const std::string& valor) {
    return "<" + nome + ">" + EscaparTextoDaCidade(valor) + "</" + nome + ">";
  }
  static std::string Zeros(const std::string& texto, size_t largura) {
    return texto.size() >= largura ? texto : std::string(largura - texto.size(), '0') + texto;
  }
  // The reply's issuer and time, then the situation and the reason.
  static std::string Recusada(const char* raiz, const std::string& cnpj, const std::string& motivo) {
    return std::string("<") + raiz + ">" + E("CNPJ", cnpj) + E("dhRecbto", AgoraNaCidade("%Y-%m-%d %H:%M:%S")) +
           E("sit", "200") + "<motivos>" + E("mot", motivo) + "</motivos></" + raiz + ">";
  }

  // The access key a note of this issuer must carry: Rio Grande do Sul's code, the issuer's CNPJ,
  // the model, the series (three characters), the number and the code (nine digits each).
  static std::string Chave(No id, const std::string& cnpj) {
    return "43" + Zeros(cnpj, 14) + T(id, "mod") + Zeros(T(id, "serie"), 3) + Zeros(T(id, "nNFS-e"), 9) +
           Zeros(T(id, "cNFS-e"), 9);
  }

  const std::map<std::string, std::string>* Emitida(const std::string& serie, const std::string& numero) const {
    for (const auto& e : FEmitidas)
      if (e.at("serie") == serie && e.at("numero") == numero) return &e;
    return nullptr;
  }

  std::string Lote(No lote) {
    std::vector<No> notas;
    for (const dfe::TOrvoXmlNode* n : lote->Childrens().FindAll("NFS-e")) notas.push_back(n);
    std::vector<std::map<std::string, std::string>> novas;
    int ultimo = kPrimeiroLote - 1;
    for (const auto& e : FEmitidas) ultimo = std::max(ultimo, std::stoi(e.at("lote")));
    const std::string numero_lote = std::to_string(ultimo + 1);
    const std::string agora = AgoraNaCidade("%Y-%m-%d %H:%M:%S");
    for (No nota : notas) {
      const No inf = F(nota, "infNFSe");
      const No id = F(inf, "Id");
      const std::string numero = T(id, "nNFS-e"), serie = T(id, "serie");
      if (T(F(inf, FGrupoEmitente.c_str()), "CNPJ") != kCnpj) throw Recusa{"531 Error: emitente da NFS-e " + numero + " nao e o do lote"};
      if (numero.empty()) throw Recusa{"532 Error: NFS-e sem numero (nNFS-e)"};
      if (T(id, "refNF") != Chave(id, kCnpj))
        throw Recusa{"533 Error: chave de acesso da NFS-e " + numero + " nao confere: " + T(id, "refNF")};
      const auto repetida = [&](const std::map<std::string, std::string>& e) {
        return e.at("serie") == serie && e.at("numero") == numero;
      };
      if (Emitida(serie, numero) != nullptr || std::any_of(novas.begin(), novas.end(), repetida))
        throw Recusa{std::string(kNotaJaEmitida) + " Error: NFS-e " + numero + " serie " + serie + " ja emitida"};
      novas.push_back({{"numero", numero}, {"serie", serie}, {"chave", T(id, "refNF")}, {"lote", numero_lote},
                       {"recebida", agora}, {"documento", nota->OuterXml()}});
    }
    FEmitidas.insert(FEmitidas.end(), novas.begin(), novas.end());
    Guardar();
    return "<confirmaLote>" + E("cLote", numero_lote) + E("dhRecbto", agora) + E("sit", "100") + "</confirmaLote>";
  }

  std::string Situacao(No pedido) {
    const std::string numero_lote = T(pedido, "cLote");
    std::string notas, recebida;
    for (const auto& e : FEmitidas)
      if (e.at("lote") == numero_lote) {
        notas += "<NFSe>" + E("chvAcessoNFSe", e.at("chave")) + E("sit", "100") + "</NFSe>";
        recebida = e.at("recebida");
      }
    if (notas.empty()) throw Recusa{"404 Error: lote " + numero_lote + " nao encontrado"};
    return "<resultadoLote>" + E("cLote", numero_lote) + E("dhRecbto", recebida) + E("sit", "100") + notas +
           "</resultadoLote>";
  }

  // The operation's message: the one element inside the Body's operation element, in no namespace,
  // valid against the layout's schema, of the issuer the city registered.
  static No Mensagem(const orvo::testing::RecordedRequest& r, dfe::TOrvoXmlDocument& doc, std::string& operacao) {
    const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(r);
    if (r.method != "POST") throw Ilegivel{"method " + r.method};
    if (g.versaoSoap != 11) throw Ilegivel{"not a SOAP 1.1 envelope"};
    if (g.soapAction && !g.soapAction->empty() && *g.soapAction != "\"\"")
      throw Ilegivel{"the SOAP action is not empty: " + *g.soapAction};
    try {
      doc.LoadFromXml(r.body);
    } catch (const std::exception& e) {
      throw Ilegivel{std::string("the envelope does not parse: ") + e.what()};
    }
    const No corpo = doc.Root() == nullptr ? nullptr : doc.Root()->Childrens().FindAnyNs("Body");
    if (corpo == nullptr || corpo->Childrens().Count() != 1) throw Ilegivel{"no operation in the Body"};
    const No op = corpo->Childrens().GetItem(0);
    operacao = op->LocalName();
    if (op->Childrens().Count() != 1) throw Ilegivel{operacao + " holds no single message"};
    const No mensagem = op->Childrens().GetItem(0);
    for (const No no : {op, mensagem})
      if (no->Handle()->ns != nullptr) throw Ilegivel{no->Name() + " carries a namespace"};
    return mensagem;
  }

  orvo::testing::CannedResponse Atender(const orvo::testing::RecordedRequest& r) {
    const std::lock_guard<std::mutex> trava(FTrava);
    std::string operacao = "?";
    try {
      dfe::TOrvoXmlDocument doc;
      const No mensagem = Mensagem(r, doc, operacao);
      const char* raiz = nullptr;
      const char* resposta = nullptr;
      if (operacao == "enviarLoteNotasRequest") raiz = "envioLote", resposta = "confirmaLote";
      if (operacao == "obterCriticaLoteRequest") raiz = "pedidoStatusLote", resposta = "resultadoLote";
      if (raiz == nullptr) throw Ilegivel{operacao + " is not served here"};
      if (mensagem->LocalName() != raiz) throw Ilegivel{operacao + " holds " + mensagem->LocalName()};
      const std::string elemento = operacao.substr(0, operacao.size() - 7) + "Response";
      std::string conteudo;
      try {
        if (const std::string e = orvo::testing::ConferirEsquema(mensagem->OuterXml(), Esquema()); !e.empty())
          throw Recusa{"501 Error: mensagem fora do esquema " + FEsquema + ": " + e};
        if (T(mensagem, "CNPJ") != kCnpj) throw Recusa{"502 Error: CNPJ " + T(mensagem, "CNPJ") + " nao autorizado"};
        conteudo = std::string(raiz) == "envioLote" ? Lote(mensagem) : Situacao(mensagem);
      } catch (const Recusa& e) {
        FRecusas.push_back(operacao + ": " + e.motivo);
        conteudo = Recusada(resposta, T(mensagem, "CNPJ"), e.motivo);
      }
      return orvo::testing::RespostaCrua(
          "text/xml; charset=utf-8",
          orvo::testing::RespostaSoap(11, elemento, "", "", conteudo, orvo::testing::Carga::Inline));
    } catch (const Ilegivel& i) {
      FRecusas.push_back(operacao + ": " + i.motivo);
      return FalhaSoap11DaCidade(i.motivo);
    }
  }
};

// Garibaldi/RS on layout 1.1, reached through the shipped provider file "Infisc-v11.ini" named in
// the municipality's section of the shop's city list.
class CidadeAnteriorInfisc11 : public CidadeAnteriorInfisc {
 public:
  static constexpr const char* kMunicipio = "4308607";
  static constexpr const char* kNome = "Garibaldi/RS";
  static constexpr const char* kProvedor = "Infisc-v11";
  static constexpr const char* kExemplo = "nfse-anterior-infisc11-exemplo.ini";
  static constexpr const char* kRegistros = "nfse-anterior-infisc11";
  // Canoas's example, the provider, the taker and the service in Garibaldi.
  static inline const std::string kFormulario = std::regex_replace(
      std::regex_replace(CidadeAnteriorInfisc::kFormulario, std::regex("CodMun=4304606"), "CodMun=4308607"),
      std::regex("CEP=920[12]0000"), "CEP=95720000");

  explicit CidadeAnteriorInfisc11(std::filesystem::path ARegistros)
      : CidadeAnteriorInfisc(std::move(ARegistros), "/garibaldi/services/nfse/ws/Servicos", true) {}

  static LinhaCidadeAnterior Linha() {
    LinhaCidadeAnterior l = LinhaDaCidadeAnterior<CidadeAnteriorInfisc11>("Infisc 1.1", "Infisc/1.1", "1");
    l.provedorDaSecao = kProvedor;
    return l;
  }
};

}  // namespace orvo::monitor::teste
