// monitor/nfse/cidade_anterior_homologacao_test_support.h — the city of the older NFS-e component
// (`[NFSe] UsarPadraoNac=0`) in the local homologation service (`make sefaz-teste`): Palmas/TO,
// served by WebISS on ABRASF 2.02, as the shipped city list and the shipped provider file
// "WebISSv2.ini" name it. The program reaches it through a city list of the shop's own (the shipped
// one with Palmas's two addresses at this city) in the folder `[NFSe] IniCfg` names; the provider
// file is the shipped one, and the schemas are WebISS's 2.02 folder of the program's schema tree.
//
// The city answers WebISS's operations (SOAP 1.2, the message as text in nfseDadosMsg, the answer
// in outputXML): the synchronous batch, the asynchronous batch (processed at its reception), the
// batch query by its protocol and the query of an NFS-e by its RPS. Before reading a request it
// checks, as the provider's service does, the SOAP action of the operation, the issuer's client
// certificate (its CNPJ the batch's issuer), the message against WebISS's published schema and, in
// a batch, the RPS's and the batch's signatures (xmlsec1 with the test CA): a request that fails
// is refused with a SOAP fault, never answered. An RPS it issued before is refused with the ABRASF
// code E10; its NFS-e numbers rise one by one from 1001; what it issued is kept in its records folder across
// restarts. The NFS-e it answers is the RPS it was sent (provider, taker, service and values as
// declared), with the provider as the city registered it and the values the city works out.
#pragma once

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"
#include "monitor/nfse/cidades_anteriores_proprias_b_comum_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "resources/resources.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

class CidadeAnteriorDeTeste {
 public:
  static constexpr const char* kMunicipio = "1721000";
  static constexpr const char* kNome = "Palmas/TO";
  static constexpr const char* kProvedor = "WebISSv2";
  // The example RPS the service writes beside its records, and the folder of what the city issued.
  static constexpr const char* kExemplo = "nfse-anterior-exemplo.ini";
  static constexpr const char* kRegistros = "nfse-anterior";
  // The ABRASF code of an RPS already informed, and the start of the city's message with it (the
  // text the component reports).
  static constexpr const char* kRpsJaInformado = "E10";
  static constexpr const char* kMensagemRpsJaInformado = "RPS ja informado";
  // An RPS of the test company (the certificate's CNPJ) in Palmas, in the NFS-e INI form.
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=41\r\nSerie=A1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=12345\r\nRazao=Empresa Teste\r\nCodMun=1721000\r\nUF=TO\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
      "CodMun=1721000\r\nUF=TO\r\nCEP=77001000\r\n"
      "[ser]\r\nItemListaServico=01.07\r\nCodTribMun=0107\r\nDiscriminacao=Suporte tecnico\r\nCodMun=1721000\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n";

  explicit CidadeAnteriorDeTeste(std::filesystem::path ARegistros) : FRegistros(std::move(ARegistros)) {
    for (const auto& r : nfse::teste::LerRegistrosDaCidade(Arquivo())) FEmitidas.push_back(r);
    sefaz.server().Route(kCaminho, [this](const orvo::testing::RecordedRequest& r) { return Atender(r); });
  }
  CidadeAnteriorDeTeste(const CidadeAnteriorDeTeste&) = delete;
  CidadeAnteriorDeTeste& operator=(const CidadeAnteriorDeTeste&) = delete;

  std::string Url() const { return sefaz.Url(kCaminho); }

  // The shipped city list with the municipality's two addresses at this city: the list a shop
  // keeps in the folder `[NFSe] IniCfg` names (its bytes otherwise as shipped).
  std::string ListaDeCidades() const { return ListaDeCidadesAnteriores({{kMunicipio, Url()}}); }

  // The city's row of the service's table of older-component cities: the shipped provider file,
  // WebISS's 2.02 schemas of the program folder and the synchronous send.
  static LinhaCidadeAnterior Linha() {
    return LinhaDaCidadeAnterior<CidadeAnteriorDeTeste>("WebISS 2.02", "WebISS/2.02", "0");
  }

  // The monitor's NFS-e settings for the city: the older component, the municipality, the folder of
  // the shop's city list, the shipped provider file (no folder of provider files), WebISS's 2.02
  // schemas of the program folder and the synchronous send.
  static std::vector<std::pair<std::string, std::string>> AjustesNFSe(const std::filesystem::path& ALista,
                                                                      const std::filesystem::path& AEsquemas) {
    return AjustesNFSeAnterior(Linha(), ALista, AEsquemas);
  }

  // The requests the city refused and why.
  std::vector<std::string> Recusas() const {
    const std::lock_guard<std::mutex> trava(FTrava);
    return FRecusas;
  }

  // Last (below), so it stops answering before anything its answers read goes.

 private:
  static constexpr const char* kCaminho = "/webiss/ws/nfse.asmx";
  static constexpr const char* kNsMensagem = "http://www.abrasf.org.br/nfse.xsd";
  static constexpr const char* kNsServico = "http://nfse.abrasf.org.br";
  // The address the city registered for its providers (the RPS of 2.02 carries none).
  static constexpr const char* kEnderecoPrestador =
      "<Endereco><Endereco>Quadra 104 Norte</Endereco><Numero>1</Numero><Bairro>Plano Diretor Norte</Bairro>"
      "<CodigoMunicipio>1721000</CodigoMunicipio><Uf>TO</Uf><Cep>77006014</Cep></Endereco>";

  std::filesystem::path Arquivo() const { return FRegistros / "emitidas.xml"; }

  // The first value of an element of the message (any prefix), after `depois` when given.
  static std::string Valor(const std::string& xml, const std::string& elemento, const std::string& depois = "") {
    size_t desde = 0;
    if (!depois.empty()) {
      std::smatch m;
      if (!std::regex_search(xml, m, std::regex("<(\\w+:)?" + depois + "[\\s>]"))) return "";
      desde = static_cast<size_t>(m.position(0));
    }
    std::smatch m;
    const std::string resto = xml.substr(desde);
    return std::regex_search(resto, m, std::regex("<(\\w+:)?" + elemento + "(\\s[^>]*)?>([^<]*)</")) ? m[3].str()
                                                                                                     : std::string();
  }
  static std::string Desescapar(std::string t) {
    for (const auto& [de, para] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}}) {
      for (size_t p = t.find(de); p != std::string::npos; p = t.find(de, p + para.size())) t.replace(p, de.size(), para);
    }
    return t;
  }
  static std::string Escapar(const std::string& t) {
    std::string r;
    for (const char c : t) r += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    return r;
  }
  // The message of the operation as the service reads it: as sent, or the text of nfseDadosMsg.
  static std::string Mensagem(const orvo::testing::RecordedRequest& r, const std::string& raiz) {
    std::string p = orvo::testing::TaxServiceStandIn::Payload(r, raiz);
    if (!p.empty()) return p;
    orvo::testing::RecordedRequest texto = r;
    texto.body = Desescapar(r.body);
    return orvo::testing::TaxServiceStandIn::Payload(texto, raiz);
  }

  std::filesystem::path Rascunho(const std::string& xml) {
    const std::filesystem::path arquivo = FRascunho.path() / ("pedido-" + std::to_string(++FRascunhos) + ".xml");
    orvo::testing::WriteFileBytes(arquivo, xml);
    return arquivo;
  }
  static std::filesystem::path Esquema() {
    return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "WebISS" / "nfse_v2_02.xsd";
  }

  // What the service refuses in the request before reading it; empty when nothing.
  std::string Conferir(const orvo::testing::RecordedRequest& r, const std::string& operacao, const std::string& raiz,
                       const std::string& mensagem, bool lote) {
    if (r.Header("Content-Type").rfind("application/soap+xml", 0) != 0)
      return "content type " + r.Header("Content-Type") + ", not SOAP 1.2";
    if (r.Header("SOAPAction") != "\"" + std::string(kNsServico) + "/" + operacao + "\"")
      return "SOAP action " + r.Header("SOAPAction") + " for " + operacao;
    if (mensagem.empty()) return "no " + raiz + " in the body";
    // The issuer is the holder of the certificate the connection presented.
    const std::string cnpj = Valor(mensagem, "Cnpj", "Prestador");
    if (cnpj.empty() || !std::regex_search(r.client_certificate_subject, std::regex("CN=[^,]*:" + cnpj + "(,|$)")))
      return "the issuer " + cnpj + " is not the certificate's holder (" + r.client_certificate_subject + ")";
    const std::filesystem::path arquivo = Rascunho(mensagem);
    const auto esquema = orvo::testing::RunCommand(
        "xmllint --noout --nonet --schema '" + Esquema().string() + "' '" + arquivo.string() + "'", true);
    if (esquema.status != 0) return "schema: " + esquema.output;
    if (!lote) return "";
    for (const char* assinatura :
         {"(//*[local-name()='Rps']/*[local-name()='Signature'])[1]", "/*/*[local-name()='Signature']"}) {
      const auto v = orvo::testing::RunCommand(
          std::string("xmlsec1 --verify --id-attr:Id '") + kNsMensagem + ":InfDeclaracaoPrestacaoServico' --id-attr:Id '" +
              kNsMensagem + ":LoteRps' --node-xpath \"" + assinatura + "\" --trusted-pem '" +
              (orvo::testing::TestPkiDir() / "ca.pem").string() + "' '" + arquivo.string() + "'",
          true);
      if (v.status != 0) return std::string("signature ") + assinatura + ": " + v.output;
    }
    return "";
  }

  // The NFS-e of a record, in WebISS's 2.02 reply: the city's number, code and date, the values it
  // worked out from the service, the provider as registered (the certificate holder's name, the
  // registered address) and, as
  // the declaration, the RPS it was sent (records of an older service, kept without it, give the
  // RPS's identification alone).
  static std::string Nfse(const std::map<std::string, std::string>& e) {
    const auto campo = [&e](const char* nome) { return e.count(nome) != 0 ? e.at(nome) : std::string(); };
    const auto opcional = [&campo](const char* nome, const char* chave) {
      const std::string v = campo(chave);
      return v.empty() ? std::string() : "<" + std::string(nome) + ">" + v + "</" + nome + ">";
    };
    const std::string declaracao =
        !campo("declaracao").empty()
            ? campo("declaracao")
            : "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" + e.at("rps") + "</Numero><Serie>" +
                  e.at("serie") + "</Serie><Tipo>" + e.at("tipo") + "</Tipo></IdentificacaoRps><DataEmissao>" +
                  e.at("data").substr(0, 10) + "</DataEmissao><Status>1</Status></Rps><Competencia>" +
                  e.at("data").substr(0, 10) + "</Competencia></InfDeclaracaoPrestacaoServico>";
    return "<CompNfse><Nfse versao=\"2.02\"><InfNfse Id=\"N" + e.at("numero") + "\"><Numero>" + e.at("numero") +
           "</Numero><CodigoVerificacao>" + e.at("codigo") + "</CodigoVerificacao><DataEmissao>" + e.at("data") +
           "</DataEmissao><ValoresNfse>" + opcional("BaseCalculo", "base") + opcional("Aliquota", "aliquota") +
           opcional("ValorIss", "iss") + "<ValorLiquidoNfse>" + e.at("valor") +
           "</ValorLiquidoNfse></ValoresNfse><PrestadorServico><IdentificacaoPrestador><CpfCnpj><Cnpj>" + e.at("cnpj") +
           "</Cnpj></CpfCnpj>" + opcional("InscricaoMunicipal", "im") + "</IdentificacaoPrestador><RazaoSocial>" +
           Escapar(campo("razao").empty() ? e.at("cnpj") : campo("razao")) +
           "</RazaoSocial>" + kEnderecoPrestador + "</PrestadorServico><OrgaoGerador><CodigoMunicipio>" + kMunicipio +
           "</CodigoMunicipio><Uf>TO</Uf></OrgaoGerador><DeclaracaoPrestacaoServico>" + declaracao +
           "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
  }
  // The RPS's declaration as the batch carries it (its prefixes dropped, the message's namespace
  // being the reply's), empty when the batch has none.
  static std::string Declaracao(const std::string& lote) {
    std::smatch m;
    if (!std::regex_search(lote, m,
                           std::regex("<(\\w+:)?InfDeclaracaoPrestacaoServico[\\s>][\\s\\S]*?</(\\w+:)?InfDeclaracaoPrestacaoServico>")))
      return "";
    std::string declaracao = std::regex_replace(m[0].str(), std::regex("<(/?)\\w+:"), "<$1");
    return std::regex_replace(declaracao, std::regex("\\s+xmlns(:\\w+)?=\"[^\"]*\""), "");
  }
  // The verification code of a note: "PMW" and its number in six digits, within WebISS's nine
  // characters.
  static std::string CodigoDeVerificacao(const std::string& numero) {
    return "PMW" + std::string(numero.size() < 6 ? 6 - numero.size() : 0, '0') + numero;
  }
  // An amount of the message as a number (none, zero).
  static double Quantia(const std::string& lote, const std::string& elemento) {
    const std::string v = Valor(lote, elemento);
    try {
      return v.empty() ? 0.0 : std::stod(v);
    } catch (const std::exception&) {
      return 0.0;
    }
  }
  static std::string Decimal(double v) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.2f", v);
    return texto;
  }
  // The holder's name of the certificate the connection presented ("CN=<name>:<CNPJ>").
  static std::string Titular(const std::string& assunto) {
    std::smatch m;
    return std::regex_search(assunto, m, std::regex("CN=([^,:]*):")) ? m[1].str() : std::string();
  }
  static std::string Erro(const std::string& codigo, const std::string& mensagem) {
    return "<ListaMensagemRetorno><MensagemRetorno><Codigo>" + codigo + "</Codigo><Mensagem>" + mensagem +
           "</Mensagem></MensagemRetorno></ListaMensagemRetorno>";
  }
  static std::string Agora() {
    const std::time_t brasilia = std::time(nullptr) - 3 * 3600;
    std::tm tm{};
    gmtime_r(&brasilia, &tm);
    char texto[32];
    std::strftime(texto, sizeof texto, "%Y-%m-%dT%H:%M:%S", &tm);
    return texto;
  }

  // The note of the batch's RPS issued (a new record), or the E10 refusal of an RPS issued before;
  // the batch's protocol and number kept with it.
  std::string Emitir(const std::string& lote, const std::string& protocolo, const std::string& titular,
                     std::map<std::string, std::string>& nota) {
    const std::string cnpj = Valor(lote, "Cnpj", "Prestador");
    const std::string rps = Valor(lote, "Numero", "IdentificacaoRps");
    const std::string serie = Valor(lote, "Serie", "IdentificacaoRps");
    const std::string tipo = Valor(lote, "Tipo", "IdentificacaoRps");
    // Its notes are numbered from 1001 on.
    int ultima = 1000;
    for (const auto& e : FEmitidas) {
      if (e.count("numero") != 0) ultima = std::max(ultima, std::stoi(e.at("numero")));
      if (e.count("numero") != 0 && e.at("cnpj") == cnpj && e.at("rps") == rps && e.at("serie") == serie &&
          e.at("tipo") == tipo)
        return Erro(kRpsJaInformado, std::string(kMensagemRpsJaInformado) + ": o RPS " + rps + " serie " + serie +
                                         " ja gerou a NFS-e " + e.at("numero"));
    }
    const std::string numero = std::to_string(ultima + 1);
    // The base is the service's less its deductions and unconditional discount; the net value, the
    // service's less the withheld taxes (the ISS when withheld, ISSRetido 1) and the discounts.
    const double servicos = Quantia(lote, "ValorServicos");
    const double base = servicos - Quantia(lote, "ValorDeducoes") - Quantia(lote, "DescontoIncondicionado");
    double liquido = servicos - Quantia(lote, "DescontoIncondicionado") - Quantia(lote, "DescontoCondicionado");
    for (const char* retido : {"ValorPis", "ValorCofins", "ValorInss", "ValorIr", "ValorCsll", "OutrasRetencoes"})
      liquido -= Quantia(lote, retido);
    if (Valor(lote, "IssRetido") == "1") liquido -= Quantia(lote, "ValorIss");
    const double aliquota = Quantia(lote, "Aliquota");
    const double iss = Valor(lote, "ValorIss").empty() ? base * aliquota / 100.0 : Quantia(lote, "ValorIss");
    nota = {{"numero", numero}, {"codigo", CodigoDeVerificacao(numero)}, {"data", Agora()}, {"cnpj", cnpj},
            {"rps", rps}, {"serie", serie}, {"tipo", tipo}, {"base", Decimal(base)}, {"valor", Decimal(liquido)},
            {"aliquota", Valor(lote, "Aliquota")}, {"iss", Decimal(iss)},
            {"im", Valor(lote, "InscricaoMunicipal", "Prestador")}, {"razao", titular},
            {"declaracao", Declaracao(lote)}, {"lote", Valor(lote, "NumeroLote")}, {"protocolo", protocolo}};
    FEmitidas.push_back(nota);
    Guardar();
    return "";
  }
  void Guardar() {
    std::vector<nfse::teste::RegistroDaCidade> registros;
    for (const auto& e : FEmitidas) registros.emplace_back(e.begin(), e.end());
    nfse::teste::GravarRegistrosDaCidade(Arquivo(), registros);
  }
  std::string NovoProtocolo() {
    long long ultimo = 0;
    for (const auto& e : FEmitidas)
      if (e.count("protocolo") != 0 && !e.at("protocolo").empty()) ultimo = std::max(ultimo, std::stoll(e.at("protocolo")));
    return std::to_string(ultimo + 1);
  }

  // The answer of an operation inside the WSDL's "outputXML", its message in the ABRASF namespace.
  static orvo::testing::CannedResponse Resposta(const std::string& operacao, const std::string& mensagem) {
    const size_t fim = mensagem.find('>');
    const std::string comNs =
        mensagem.substr(0, fim) + " xmlns=\"" + kNsMensagem + "\">" + mensagem.substr(fim + 1);
    return orvo::testing::CannedResponse::Text(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
        "<soap12:Body><" + operacao + "Response xmlns=\"" + kNsServico + "\"><outputXML>" + Escapar(comNs) +
            "</outputXML></" + operacao + "Response></soap12:Body></soap12:Envelope>",
        "application/soap+xml; charset=utf-8");
  }
  static orvo::testing::CannedResponse Falha(const std::string& motivo) {
    orvo::testing::CannedResponse falha = orvo::testing::CannedResponse::Text(
        "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><soap12:Fault>"
        "<soap12:Code><soap12:Value>soap12:Sender</soap12:Value></soap12:Code><soap12:Reason><soap12:Text "
        "xml:lang=\"pt-BR\">" + Escapar(motivo) + "</soap12:Text></soap12:Reason></soap12:Fault></soap12:Body></soap12:Envelope>",
        "application/soap+xml; charset=utf-8");
    falha.status = 500;
    falha.reason = "Internal Server Error";
    return falha;
  }

  orvo::testing::CannedResponse Atender(const orvo::testing::RecordedRequest& r) {
    struct Operacao {
      const char* nome;
      const char* raiz;
      bool lote;
    };
    static const Operacao operacoes[] = {{"RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoEnvio", true},
                                         {"RecepcionarLoteRps", "EnviarLoteRpsEnvio", true},
                                         {"ConsultarLoteRps", "ConsultarLoteRpsEnvio", false},
                                         {"ConsultarNfsePorRps", "ConsultarNfseRpsEnvio", false}};
    const Operacao* op = nullptr;
    std::string prefixo;
    for (const Operacao& o : operacoes)
      if (op == nullptr &&
          orvo::testing::TaxServiceStandIn::FindOpening(r.body, std::string(o.nome) + "Request", 0, prefixo) !=
              std::string::npos)
        op = &o;
    const std::lock_guard<std::mutex> trava(FTrava);
    if (op == nullptr) {
      FRecusas.push_back("no operation of the service in the body");
      return Falha(FRecusas.back());
    }
    const std::string mensagem = Mensagem(r, op->raiz);
    if (const std::string recusa = Conferir(r, op->nome, op->raiz, mensagem, op->lote); !recusa.empty()) {
      FRecusas.push_back(std::string(op->nome) + ": " + recusa);
      return Falha(FRecusas.back());
    }
    const std::string operacao = op->nome;
    const std::string lote = Valor(mensagem, "NumeroLote");
    std::map<std::string, std::string> nota;
    if (operacao == "RecepcionarLoteRpsSincrono") {
      const std::string protocolo = NovoProtocolo();
      const std::string erro = Emitir(mensagem, protocolo, Titular(r.client_certificate_subject), nota);
      return Resposta(operacao, "<EnviarLoteRpsSincronoResposta><NumeroLote>" + lote + "</NumeroLote><DataRecebimento>" +
                                    Agora() + "</DataRecebimento><Protocolo>" + protocolo + "</Protocolo>" +
                                    (erro.empty() ? "<ListaNfse>" + Nfse(nota) + "</ListaNfse>" : erro) +
                                    "</EnviarLoteRpsSincronoResposta>");
    }
    if (operacao == "RecepcionarLoteRps") {
      // Processed at its reception: a refused RPS is kept as the batch's error for its query.
      const std::string protocolo = NovoProtocolo();
      if (const std::string erro = Emitir(mensagem, protocolo, Titular(r.client_certificate_subject), nota); !erro.empty()) {
        FEmitidas.push_back({{"protocolo", protocolo}, {"lote", lote}, {"cnpj", Valor(mensagem, "Cnpj", "Prestador")},
                             {"erro", Valor(erro, "Codigo")}, {"mensagem", Valor(erro, "Mensagem")}});
        Guardar();
      }
      return Resposta(operacao, "<EnviarLoteRpsResposta><NumeroLote>" + lote + "</NumeroLote><DataRecebimento>" +
                                    Agora() + "</DataRecebimento><Protocolo>" + protocolo +
                                    "</Protocolo></EnviarLoteRpsResposta>");
    }
    const std::string cnpj = Valor(mensagem, "Cnpj", "Prestador");
    if (operacao == "ConsultarLoteRps") {
      const std::string protocolo = Valor(mensagem, "Protocolo");
      for (const auto& e : FEmitidas) {
        if (e.count("protocolo") == 0 || e.at("protocolo") != protocolo || e.at("cnpj") != cnpj) continue;
        if (e.count("erro") != 0)
          return Resposta(operacao, "<ConsultarLoteRpsResposta><Situacao>3</Situacao>" +
                                        Erro(e.at("erro"), e.at("mensagem")) + "</ConsultarLoteRpsResposta>");
        return Resposta(operacao, "<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>" + Nfse(e) +
                                      "</ListaNfse></ConsultarLoteRpsResposta>");
      }
      return Resposta(operacao, "<ConsultarLoteRpsResposta><Situacao>1</Situacao>" +
                                    Erro("E86", "Protocolo " + protocolo + " nao encontrado para o prestador") +
                                    "</ConsultarLoteRpsResposta>");
    }
    // The query of an NFS-e by its RPS.
    const std::string rps = Valor(mensagem, "Numero", "IdentificacaoRps");
    const std::string serie = Valor(mensagem, "Serie", "IdentificacaoRps");
    for (const auto& e : FEmitidas)
      if (e.count("numero") != 0 && e.at("cnpj") == cnpj && e.at("rps") == rps && e.at("serie") == serie)
        return Resposta(operacao, "<ConsultarNfseRpsResposta>" + Nfse(e) + "</ConsultarNfseRpsResposta>");
    return Resposta(operacao, "<ConsultarNfseRpsResposta>" + Erro("E92", "RPS " + rps + " nao encontrado") +
                                  "</ConsultarNfseRpsResposta>");
  }

  std::filesystem::path FRegistros;
  orvo::testing::TempDir FRascunho;
  mutable std::mutex FTrava;
  std::vector<std::map<std::string, std::string>> FEmitidas;
  std::vector<std::string> FRecusas;
  int FRascunhos = 0;

 public:
  orvo::testing::TaxServiceStandIn sefaz;
};

}  // namespace orvo::monitor::teste
