// monitor/nfse/cidade_anterior_geisweb_test_support.h — the older NFS-e component's GeisWeb city in
// the local homologation service: Cordeirópolis/SP on GeisWeb's own layout 1.00, reached through
// the shop's own section of its city list (the shipped list has no GeisWeb municipality) and the
// shipped provider file "GeisWeb.ini" (its row in cidades_anteriores_proprias_f_test_support.h).
//
// The city answers as GeisWeb's service does: SOAP 1.1 in rpc/encoded style on one address, each
// operation "geis:<Pedido>" of the namespace "urn:<its address>" with the raw SOAP action
// "urn:<its address>#<Operacao>" and the envelope's encoding style, the message as text in its one
// string parameter, checked against GeisWeb's published schema; each RPS of a batch signed with a
// certificate the city trusts, presented on the connection. The issuer is known by its CNPJ and
// municipal registration; an issuer it does not know, an RPS it issued before ("E05") and a
// description longer than the layout's 1,500 characters are refused as "Msg" (code in "Erro", text
// in "Status"), nothing issued. A batch is taken whole, each RPS issued at once and answered as its
// "Nfse": the note's identification (number, verification code, the RPS's number), its dates, the
// groups of the RPS as sent and its link; the batch query answers the batch's RPS the same way (as
// "Rps"). What it issued is kept in its records folder and read back when it starts again; its
// notes rise one by one from 501.
#pragma once

#include <regex>
#include <string>
#include <vector>

#include "monitor/nfse/cidade_anterior_registrada_test_support.h"
#include "nfse/providers/cidade_leiaute_proprio_test_support.h"
#include "tests/support/servico_municipal.h"

namespace orvo::monitor::teste {

class CidadeAnteriorGeisWeb : public CidadeAnteriorRegistrada {
 public:
  static constexpr const char* kMunicipio = "3512407";
  static constexpr const char* kNome = "Cordeirópolis/SP";
  static constexpr const char* kProvedor = "GeisWeb";
  static constexpr const char* kExemplo = "nfse-anterior-geisweb-exemplo.ini";
  static constexpr const char* kRegistros = "nfse-anterior-geisweb";
  static constexpr const char* kCnpj = "11222333000181";
  static constexpr const char* kInscricao = "123456";
  static constexpr const char* kRpsJaInformado = "E05";
  static constexpr int kPrimeiraNota = 501;
  // The section a shop of Cordeirópolis adds to its city list (the shipped one has none); the
  // service writes the addresses of its city into it.
  static constexpr const char* kSecaoDaLoja = "[3512407]\r\nProvedor=GeisWeb\r\nNome=Cordeiropolis\r\nUF=SP\r\n";
  // An RPS of the test company in Cordeirópolis, in the NFS-e INI form.
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=61\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\nEnder=Rua Sete de Setembro\r\n"
      "Numero=100\r\nBairro=Centro\r\nCodMun=3512407\r\nxMun=Cordeiropolis\r\nUF=SP\r\nCEP=13490000\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
      "CodMun=3512407\r\nxMun=Cordeiropolis\r\nUF=SP\r\nCEP=13490000\r\nEmail=cliente@example.com\r\n"
      "[ser]\r\nItemListaServico=0107\r\nDiscriminacao=Suporte tecnico\r\nCodMun=3512407\r\nUFPrestacao=SP\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n";

  explicit CidadeAnteriorGeisWeb(std::filesystem::path ARegistros)
      : CidadeAnteriorRegistrada(std::move(ARegistros), kCaminho,
                                 [this](const orvo::testing::RecordedRequest& r) { return Atender(r); }) {}

  // On the port that asks for the client certificate.
  std::string Url() { return sefaz.server().Url(orvo::testing::LoopbackPort::HttpsClientCert, FCaminho); }

  // The batch goes synchronously (MetodoEnvio=0); the shop's list holds its section.
  static LinhaCidadeAnterior Linha() {
    LinhaCidadeAnterior l = LinhaDaCidadeAnterior<CidadeAnteriorGeisWeb>("GeisWeb 1.00", "GeisWeb/1.00", "0");
    l.secaoDaLoja = kSecaoDaLoja;
    return l;
  }

 private:
  static constexpr const char* kCaminho = "/geisweb/webservice/GeisWebServiceImpl.php";
  using Elementos = nfse::teste::leiaute_proprio::Elementos;


  static std::string Valor(const Elementos& e, const std::string& nome) {
    return nfse::teste::leiaute_proprio::Valor(e, nome);
  }
  static Elementos Filhos(const std::string& xml) {
    Elementos f;
    nfse::teste::leiaute_proprio::Filhos(xml, f);
    return f;
  }
  static Elementos Grupo(const Elementos& raiz, const std::vector<std::string>& caminho) {
    Elementos atual = raiz;
    for (const std::string& nome : caminho) atual = Filhos(Valor(atual, nome));
    return atual;
  }
  static std::string Texto(const std::string& conteudo) {
    std::string motivo;
    return orvo::testing::DecodificarTextoXml(conteudo, motivo);
  }
  static std::string Msg(const std::string& codigo, const std::string& texto) {
    return "<Msg><Erro>" + codigo + "</Erro><Status>" + EscaparTextoDaCidade(texto) + "</Status></Msg>";
  }
  std::string Urn() { return "urn:" + Url(); }

  // The note as the city returns it: its identification and dates, then the RPS's groups as sent.
  std::string Nfse(const std::map<std::string, std::string>& e, const char* elemento) {
    return std::string("<") + elemento + "><IdentificacaoNfse><NumeroNfse>" + e.at("numero") +
           "</NumeroNfse><CodigoVerificacao>" + e.at("codigo") + "</CodigoVerificacao><NumeroRps>" + e.at("rps") +
           "</NumeroRps></IdentificacaoNfse><DataEmissao>" + e.at("emissao") + "</DataEmissao><DataLancamento>" +
           e.at("data") + "</DataLancamento>" + e.at("corpo") + "<LinkConsulta>" + Url() + "/nfse.php?n=" +
           e.at("numero") + "&amp;c=" + e.at("codigo") + "</LinkConsulta></" + elemento + ">";
  }

  // The RPS's groups after its identification, its signature left out.
  static std::string CorpoDoRps(const std::string& rps) {
    static const std::regex assinatura("<(?:[A-Za-z0-9_]+:)?Signature[ >][\\s\\S]*</(?:[A-Za-z0-9_]+:)?Signature>");
    const size_t inicio = rps.find("<Servico>");
    const size_t fim = rps.rfind("</Rps>");
    if (inicio == std::string::npos || fim == std::string::npos || fim < inicio) return {};
    return std::regex_replace(rps.substr(inicio, fim - inicio), assinatura, "");
  }

  std::string Enviar(const std::string& m) {
    const Elementos lote = Grupo(Filhos(m), {"EnviaLoteRps"});
    if (Valor(lote, "CnpjCpf") != kCnpj) return Msg("E01", "Prestador nao cadastrado");
    const std::string numeroLote = Valor(lote, "NumeroLote");
    static const std::regex rps("<Rps xmlns=\"[^\"]*\">[\\s\\S]*?</Rps>");
    std::vector<std::string> textos;
    for (auto it = std::sregex_iterator(m.begin(), m.end(), rps); it != std::sregex_iterator(); ++it)
      textos.push_back(it->str());
    if (textos.empty()) return Msg("E03", "Lote sem RPS");
    std::vector<std::map<std::string, std::string>> novas;
    int ultima = kPrimeiraNota - 1;
    for (const auto& e : FEmitidas) ultima = std::max(ultima, std::stoi(e.at("numero")));
    for (size_t i = 0; i < textos.size(); ++i) {
      if (const std::string v = orvo::testing::ConferirAssinaturas(textos[i]); !v.empty())
        return Msg("E04", "Assinatura do RPS " + std::to_string(i + 1) + " invalida: " + v);
      const Elementos r = Grupo(Filhos(textos[i]), {"Rps"});
      const Elementos prestador = Grupo(r, {"PrestadorServico", "IdentificacaoPrestador"});
      if (Valor(prestador, "CnpjCpf") != kCnpj || Valor(prestador, "InscricaoMunicipal") != kInscricao)
        return Msg("E01", "Prestador nao cadastrado");
      const std::string numero = Texto(Valor(Grupo(r, {"IdentificacaoRps"}), "NumeroRps"));
      if (numero.empty() || numero.find_first_not_of("0123456789") != std::string::npos || numero.size() > 8)
        return Msg("E02", "Numero do RPS invalido");
      static const std::regex data("(0[1-9]|[12][0-9]|3[01])/(0[1-9]|1[0-2])/20[0-9]{2}");
      const std::string emissao = Texto(Valor(r, "DataEmissao"));
      if (!std::regex_match(emissao, data)) return Msg("E06", "Data de emissao invalida: " + emissao);
      if (Texto(Valor(Grupo(r, {"Servico"}), "Discriminacao")).size() > 1500)
        return Msg("E07", "Discriminacao excede 1500 caracteres");
      for (const auto& e : FEmitidas)
        if (e.at("rps") == numero) return Msg(kRpsJaInformado, "RPS " + numero + " ja informado: NFS-e " + e.at("numero"));
      for (const auto& e : novas)
        if (e.at("rps") == numero) return Msg(kRpsJaInformado, "RPS " + numero + " ja informado no lote");
      const std::string nota = std::to_string(++ultima);
      novas.push_back({{"numero", nota}, {"codigo", "GW" + nota + "CP"}, {"rps", numero}, {"lote", numeroLote},
                       {"emissao", emissao}, {"data", AgoraNaCidade("%d/%m/%Y")}, {"corpo", CorpoDoRps(textos[i])}});
    }
    std::string notas;
    for (auto& e : novas) {
      FEmitidas.push_back(e);
      notas += Nfse(e, "Nfse");
    }
    Guardar();
    return notas;
  }

  std::string ConsultarLote(const std::string& m) {
    const Elementos pedido = Grupo(Filhos(m), {"ConsultaLoteRps"});
    if (Valor(pedido, "CnpjCpf") != kCnpj || Valor(Grupo(pedido, {"Consulta"}), "CnpjCpfPrestador") != kCnpj)
      return Msg("E01", "Prestador nao cadastrado");
    const std::string lote = Valor(Grupo(pedido, {"Consulta"}), "NumeroLote");
    std::string notas;
    for (const auto& e : FEmitidas)
      if (e.at("lote") == lote) notas += Nfse(e, "Rps");
    return notas.empty() ? Msg("E08", "Lote " + lote + " nao encontrado") : notas;
  }

  // The operations it serves: the request element, its parameter, the action, the schema.
  struct Operacao {
    const char *pedido, *parametro, *acao, *esquema;
  };

  orvo::testing::CannedResponse Atender(const orvo::testing::RecordedRequest& r) {
    const std::lock_guard<std::mutex> trava(FTrava);
    try {
      static const Operacao operacoes[] = {{"EnviaLoteRps", "EnviaLoteRps", "EnviaLoteRps", "envio_lote_rps.xsd"},
                                           {"ConsultaLoteRpsRequest", "ConsultaLoteRps", "ConsultaLoteRps",
                                            "consulta_lote_rps.xsd"}};
      const orvo::testing::PedidoGravado p = orvo::testing::LerPedido(r);
      if (r.method != "POST" || p.versaoSoap != 11) throw Ilegivel{"SOAP 1.1 esperado"};
      if (p.sujeitoCertificado.empty()) throw Ilegivel{"sem certificado do cliente"};
      const Operacao* op = nullptr;
      for (const Operacao& o : operacoes)
        if (p.elemento == std::string("geis:") + o.pedido) op = &o;
      if (op == nullptr) throw Ilegivel{"operacao " + p.elemento + " nao servida"};
      // The action as SOAP 1.1 sends it, quoted, or bare.
      if (AcaoSemAspas(p.soapAction.value_or("")) != Urn() + "#" + op->acao) throw Ilegivel{"SOAPAction " + p.soapAction.value_or("(nenhuma)")};
      bool estilo = false, ns = false;
      for (const auto& d : p.declaracoesEnvelope) {
        estilo = estilo || d == "soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"";
        ns = ns || d == "xmlns:geis=\"" + Urn() + "\"";
      }
      if (!estilo) throw Ilegivel{"sem soapenv:encodingStyle no envelope"};
      if (!ns) throw Ilegivel{"geis nao declarado como " + Urn()};
      std::string motivo;
      const std::string mensagem = orvo::testing::ParametroRpc(r.body, op->parametro, motivo);
      if (!motivo.empty()) throw Ilegivel{motivo};
      const std::filesystem::path xsd =
          orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "GeisWeb" / op->esquema;
      if (const std::string e = orvo::testing::ConferirEsquema(mensagem, xsd); !e.empty())
        throw Ilegivel{"mensagem fora do esquema " + std::string(op->esquema) + ": " + e};
      const bool envio = std::string(op->acao) == "EnviaLoteRps";
      const std::string resposta = envio ? Enviar(mensagem) : ConsultarLote(mensagem);
      if (resposta.rfind("<Msg>", 0) == 0) FRecusas.push_back(resposta);
      const std::string elemento = std::string(op->acao) + "Resposta";
      return orvo::testing::CannedResponse::Text(
          orvo::testing::RespostaSoap(11, "ns1:" + elemento, "xmlns:ns1=\"" + Urn() + "\"", elemento, resposta,
                                      orvo::testing::Carga::Escapada),
          "text/xml; charset=utf-8");
    } catch (const Ilegivel& i) {
      return RecusarSoap11(i.motivo);
    }
  }
};

}  // namespace orvo::monitor::teste
