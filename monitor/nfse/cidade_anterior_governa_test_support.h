// monitor/nfse/cidade_anterior_governa_test_support.h — the older NFS-e component's Governa city in
// the local homologation service: Dois Córregos/SP on Governa's own layout (file version 1, print
// version 3), reached through the shop's own section of its city list (the shipped list has no
// Governa municipality) and the shipped provider file "Governa.ini" (its row in
// cidades_anteriores_proprias_i_test_support.h).
//
// The city answers as Governa's service does: SOAP 1.1 on one address, each operation
// "tem:<Operacao>" of its service namespace with the action that namespace followed by the
// operation, the message as escaped text in its one parameter "pArquivoXML", the answer as text in
// "<Operacao>Result". The message carries no namespace; its elements are the layout's, "tc" groups
// and "ts" fields. The batch's header names the issuer by its municipal registration, the file
// version and the access key the city gave it; each RPS's fields come in the layout's order, its
// number and verification code (1 to 10 characters) present, its dates as "yyyymmdd", its amounts
// with the comma and two decimals, its texts no longer than the layout's sizes, at least one item.
// What it cannot take is refused in the batch's validation ("tcValidaLoteRps", flag "E"), nothing
// issued; an RPS it issued before is refused in its own entry ("tcInfRetRps", flag "E", "RPS já
// informado"). Each RPS taken is issued at once and answered by its RPS number with the note's
// number and verification code; what it says of a batch and an RPS it took ("OK!", "Importado com
// sucesso") is what Governa's replies say. What it issued is kept in its records folder and read back when it
// starts again; its notes rise one by one from 701.
#pragma once

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "monitor/nfse/cidade_anterior_registrada_test_support.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/servico_municipal.h"

namespace orvo::monitor::teste {

class CidadeAnteriorGoverna : public CidadeAnteriorRegistrada {
 public:
  static constexpr const char* kMunicipio = "3514106";
  static constexpr const char* kNome = "Dois Córregos/SP";
  static constexpr const char* kProvedor = "Governa";
  static constexpr const char* kExemplo = "nfse-anterior-governa-exemplo.ini";
  static constexpr const char* kRegistros = "nfse-anterior-governa";
  static constexpr const char* kNameSpace = "http://tempuri.org/";
  // The issuer the city knows: its registration and the access key it gave it (30 characters, the
  // settings' [NFSe] WSChaveAcesso).
  static constexpr const char* kInscricao = "123456";
  static constexpr const char* kChave = "governa-homologacao-0123456789";
  // The flag of an entry the city refused, an RPS issued before among the reasons.
  static constexpr const char* kRecusa = "E";
  static constexpr int kPrimeiraNota = 701;
  // The section a shop of Dois Córregos adds to its city list (the shipped one has none); the
  // service writes the address of its city into it.
  static constexpr const char* kSecaoDaLoja = "[3514106]\r\nProvedor=Governa\r\nNome=Dois Corregos\r\nUF=SP\r\n";
  // An RPS of the test company in Dois Córregos, in the NFS-e INI form, with the verification code
  // the issuer gives it and its collection type.
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=81\r\nSerie=1\r\nCodigoVerificacao=DC81A\r\nTipoRecolhimento=1\r\nSimplesNacional=2\r\n"
      "RegimeTributario=3\r\n"
      "OutrasInformacoes=Pedido 81\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\nEnder=Rua Sete de Setembro\r\n"
      "Numero=100\r\nBairro=Centro\r\nCodMun=3514106\r\nxMun=Dois Corregos\r\nUF=SP\r\nCEP=17300000\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nIE=ISENTO\r\nIM=0\r\nEnder=Rua das Flores\r\n"
      "Numero=5\r\nBairro=Centro\r\nCodMun=3514106\r\nxMun=Dois Corregos\r\nUF=SP\r\nCEP=17300100\r\n"
      "Fone=1436520000\r\nEmail=cliente@example.com\r\n"
      "[ser]\r\nItemListaServico=0107\r\nCodTribMun=0107\r\nDiscriminacao=Suporte tecnico\r\nCodMun=3514106\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n";

  explicit CidadeAnteriorGoverna(std::filesystem::path ARegistros)
      : CidadeAnteriorRegistrada(std::move(ARegistros), kCaminho,
                                 [this](const orvo::testing::RecordedRequest& r) { return Atender(r); }) {}

  // The batch goes asynchronously (MetodoEnvio=1), the key from the settings; the shop's list holds
  // its section.
  static LinhaCidadeAnterior Linha() {
    LinhaCidadeAnterior l = LinhaDaCidadeAnterior<CidadeAnteriorGoverna>("Governa 1.00", "", "1");
    l.ajustes = {{"WSChaveAcesso", kChave}};
    l.secaoDaLoja = kSecaoDaLoja;
    return l;
  }

 private:
  static constexpr const char* kCaminho = "/governa/nfse.asmx";
  using No = const dfe::TOrvoXmlNode*;


  static std::string T(No no, const char* nome) { return dfe::resposta::Texto(no, nome); }
  static std::string E(const std::string& nome, const std::string& valor) {
    return "<" + nome + ">" + EscaparTextoDaCidade(valor) + "</" + nome + ">";
  }
  static std::vector<std::string> Filhos(No no) {
    std::vector<std::string> r;
    if (!no) return r;
    for (const dfe::TOrvoXmlNode* f : no->Childrens())
      if (f->NodeType() == dfe::TOrvoXmlNodeType::ntElement) r.push_back(f->LocalName());
    return r;
  }
  static std::string Validacao(const std::string& flag, const std::string& texto) {
    return "<tcValidaLoteRps>" + E("tsFlgEtt", flag) + E("tsDesOco", texto) + "</tcValidaLoteRps>";
  }
  static std::string Recusa(const std::string& texto) {
    return "<tcRetornoLoteRps>" + Validacao(kRecusa, texto) + "</tcRetornoLoteRps>";
  }

  // The fields of "tcInfRps" in the layout's order, with or without the collection regime.
  static std::vector<std::string> OrdemDoRps(bool comRegime) {
    std::vector<std::string> r = {"tsNumRps",    "tsCodVer",    "tsVrsImp",  "tsNumDocTmd", "tsInsEstTmd",
                                  "tsTlfTmd",    "tsInsMunTmd", "tsNomTmd",  "tsDesEndTmd", "tsNomBaiTmd",
                                  "tsNomCidTmd", "tsCodEstTmd", "tsCEPTmd",  "tsEmlTmd",    "tsCodAti",
                                  "tsPerAlq"};
    if (comRegime)
      r.insert(r.end(), {"tsRegRec", "tsFrmRec", "tsAnoCpt", "tsMesCpt"});
    else
      r.insert(r.end(), {"tsFrmTrb", "tsTipRec"});
    r.insert(r.end(), {"tsDatEmsRps", "tsDatEmsNFSe", "tsVlrDed", "tsVlrDsc", "tsVlrPIS", "tsVlrINSS", "tsVlrCofins",
                       "tsVlrIR", "tsVlrCSLL", "tsVlrOtrRtn", "tsDesOtrRtn"});
    if (comRegime) r.insert(r.end(), {"tsEstServ", "tsMunSvc", "tsVlrRep"});
    r.insert(r.end(), {"tsObs", "tcItensRps"});
    return r;
  }

  // What is wrong with one RPS; empty when the city takes it.
  static std::string ConferirRps(No rps) {
    if (Filhos(rps) != std::vector<std::string>{"tcInfRps"}) return "RPS fora do leiaute.";
    No inf = dfe::resposta::Filho(rps, "tcInfRps");
    const bool comRegime = dfe::resposta::Filho(inf, "tsRegRec") != nullptr;
    if (Filhos(inf) != OrdemDoRps(comRegime)) return "Campos do RPS fora da ordem do leiaute.";
    static const std::regex numero("[0-9]{1,10}");
    if (!std::regex_match(T(inf, "tsNumRps"), numero)) return "Número do RPS inválido.";
    const int codigo = rtl::Utf8Length(T(inf, "tsCodVer"));
    if (codigo < 1 || codigo > 10) return "Código de verificação do RPS inválido.";
    if (T(inf, "tsVrsImp") != "3") return "Versão de impressão " + T(inf, "tsVrsImp") + " inválida.";
    // Without a collection regime the RPS names its collection type, one character.
    if (!comRegime && rtl::Utf8Length(T(inf, "tsTipRec")) != 1) return "Tipo de recolhimento do RPS inválido.";
    static const std::regex data("20[0-9]{2}(0[1-9]|1[0-2])(0[1-9]|[12][0-9]|3[01])");
    if (!std::regex_match(T(inf, "tsDatEmsRps"), data)) return "Data de emissão do RPS inválida.";
    static const std::regex valor("[0-9]{1,13},[0-9]{2}");
    for (const char* campo : {"tsPerAlq", "tsVlrDed", "tsVlrDsc", "tsVlrPIS", "tsVlrINSS", "tsVlrCofins", "tsVlrIR",
                              "tsVlrCSLL", "tsVlrOtrRtn"})
      if (!std::regex_match(T(inf, campo), valor)) return std::string("Valor inválido em ") + campo + ".";
    static const std::pair<const char*, int> kTextos[] = {
        {"tsNumDocTmd", 14}, {"tsInsEstTmd", 20}, {"tsTlfTmd", 11},     {"tsInsMunTmd", 20}, {"tsNomTmd", 100},
        {"tsDesEndTmd", 100}, {"tsNomBaiTmd", 60}, {"tsNomCidTmd", 60}, {"tsCodEstTmd", 2},  {"tsCEPTmd", 8},
        {"tsEmlTmd", 50},    {"tsCodAti", 10},    {"tsDesOtrRtn", 16},  {"tsObs", 16}};
    for (const auto& [campo, maximo] : kTextos)
      if (rtl::Utf8Length(T(inf, campo)) > maximo)
        return std::string("Campo ") + campo + " maior que " + std::to_string(maximo) + " caracteres.";
    No itens = dfe::resposta::Filho(inf, "tcItensRps");
    const std::vector<std::string> nomes = Filhos(itens);
    if (nomes.empty()) return "RPS sem itens de serviço.";
    if (std::any_of(nomes.begin(), nomes.end(), [](const std::string& n) { return n != "tcItemRps"; }))
      return "Itens do RPS fora do leiaute.";
    for (const dfe::TOrvoXmlNode* item : itens->Childrens()) {
      if (item->NodeType() != dfe::TOrvoXmlNodeType::ntElement) continue;
      if (Filhos(item) != std::vector<std::string>{"tsSeqItem", "tsQdeSvc", "tsVlrUnt", "tsDesSvc"})
        return "Item do RPS fora do leiaute.";
      if (!std::regex_match(T(item, "tsQdeSvc"), valor) || !std::regex_match(T(item, "tsVlrUnt"), valor))
        return "Valor inválido no item do RPS.";
      if (rtl::Utf8Length(T(item, "tsDesSvc")) > 100) return "Campo tsDesSvc maior que 100 caracteres.";
    }
    return "";
  }

  std::string Lote(const std::string& m) {
    if (m.find("xmlns") != std::string::npos) return Recusa("Mensagem com namespace.");
    dfe::TOrvoXmlDocument doc;
    try {
      doc.LoadFromXml(m);
    } catch (const std::exception&) {
      return Recusa("Arquivo XML mal formado.");
    }
    No raiz = doc.Root();
    if (!raiz || raiz->LocalName() != "tcLoteRps") return Recusa("Raiz esperada: tcLoteRps.");
    const std::vector<std::string> filhos = Filhos(raiz);
    if (filhos.size() < 3 || filhos[0] != "tsCodCadBic" || filhos[1] != "tsVrsArq" || filhos[2] != "tsChvAcs")
      return Recusa("Identificação do emitente fora do leiaute.");
    if (T(raiz, "tsCodCadBic") != kInscricao) return Recusa("Cadastro " + T(raiz, "tsCodCadBic") + " não encontrado.");
    if (T(raiz, "tsVrsArq") != "1") return Recusa("Versão do arquivo " + T(raiz, "tsVrsArq") + " inválida.");
    if (T(raiz, "tsChvAcs") != kChave) return Recusa("Chave de acesso inválida.");
    std::vector<No> rps;
    for (size_t i = 3; i < filhos.size(); ++i)
      if (filhos[i] != "tcRps") return Recusa("Elemento " + filhos[i] + " fora do leiaute.");
    for (const dfe::TOrvoXmlNode* f : raiz->Childrens())
      if (f->NodeType() == dfe::TOrvoXmlNodeType::ntElement && f->LocalName() == "tcRps") rps.push_back(f);
    if (rps.empty()) return Recusa("Lote sem RPS.");
    for (No r : rps)
      if (const std::string motivo = ConferirRps(r); !motivo.empty()) return Recusa(motivo);

    int ultima = kPrimeiraNota - 1;
    for (const auto& e : FEmitidas) ultima = std::max(ultima, std::stoi(e.at("numero")));
    std::string retornos;
    for (No r : rps) {
      No inf = dfe::resposta::Filho(r, "tcInfRps");
      const std::string numeroRps = T(inf, "tsNumRps");
      const auto ja = std::find_if(FEmitidas.begin(), FEmitidas.end(), [&](const auto& e) { return e.at("rps") == numeroRps; });
      if (ja != FEmitidas.end()) {
        FRecusas.push_back("RPS " + numeroRps + " já informado");
        retornos += "<tcInfRetRps>" + E("tsNumRps", numeroRps) + E("tsNumNot", "") + E("tsCodVer", "") +
                    E("tsFlgRet", kRecusa) +
                    E("tsDesOco", "RPS " + numeroRps + " já informado na NFS-e " + ja->at("numero") + ".") + "</tcInfRetRps>";
        continue;
      }
      const std::string nota = std::to_string(++ultima);
      FEmitidas.push_back({{"numero", nota}, {"codigo", "GV" + nota + "DC"}, {"rps", numeroRps},
                           {"codigoRps", T(inf, "tsCodVer")}});
      retornos += "<tcInfRetRps>" + E("tsNumRps", numeroRps) + E("tsNumNot", nota) + E("tsCodVer", "GV" + nota + "DC") +
                  E("tsFlgRet", "V") + E("tsDesOco", "RPS Importado com sucesso.") + "</tcInfRetRps>";
    }
    Guardar();
    return "<tcRetornoLoteRps>" + Validacao("V", "OK!") + "<tcRetRps>" + retornos +
           "</tcRetRps></tcRetornoLoteRps>";
  }

  orvo::testing::CannedResponse Atender(const orvo::testing::RecordedRequest& r) {
    const std::lock_guard<std::mutex> trava(FTrava);
    try {
      const orvo::testing::PedidoGravado p = orvo::testing::LerPedido(r);
      if (r.method != "POST" || p.versaoSoap != 11) throw Ilegivel{"SOAP 1.1 esperado"};
      const std::string operacao = "RecepcionarLoteRps";
      if (p.elemento != "tem:" + operacao) throw Ilegivel{"operacao " + p.elemento + " nao servida"};
      if (AcaoSemAspas(p.soapAction.value_or("")) != kNameSpace + operacao) throw Ilegivel{"SOAPAction " + p.soapAction.value_or("(nenhuma)")};
      const bool ns = std::find(p.declaracoesEnvelope.begin(), p.declaracoesEnvelope.end(),
                                std::string("xmlns:tem=\"") + kNameSpace + "\"") != p.declaracoesEnvelope.end();
      if (!ns) throw Ilegivel{std::string("tem nao declarado como ") + kNameSpace};
      std::string motivo;
      const std::string mensagem =
          orvo::testing::Desempacotar(r, {"pArquivoXML", orvo::testing::Embalagem::Escapado, ""}, motivo);
      if (!motivo.empty()) throw Ilegivel{motivo};
      const std::string resposta = Lote(mensagem);
      if (resposta.find("<tsFlgEtt>E</tsFlgEtt>") != std::string::npos) FRecusas.push_back(resposta);
      return orvo::testing::CannedResponse::Text(
          orvo::testing::RespostaSoap(11, operacao + "Response", std::string("xmlns=\"") + kNameSpace + "\"",
                                      operacao + "Result", resposta, orvo::testing::Carga::Escapada),
          "text/xml; charset=utf-8");
    } catch (const Ilegivel& i) {
      return RecusarSoap11(i.motivo);
    }
  }
};

}  // namespace orvo::monitor::teste
