// nfse/providers/issbarueri/cidade_issbarueri_test_support.h — Barueri as strict as its service,
// on the client-certificate port: SOAP 1.2 with the action in the content type, the message in
// CDATA in "nfe:MensagemXML", the emitter known by its registration and CNPJ, the remittance file
// unpacked from Base64 and checked record by record (widths, CR LF, the trailer's count and totals
// against the records, each note's withheld total against its records 3); a remittance
// identification used before is refused, and an RPS issued before comes back in the returned file
// with the code "205". The returned file (Windows-1252) echoes each RPS with its NFS-e, and a GET
// page serves one NFS-e's XML by authenticity code and taker document. Given a records folder, the
// notes it issued and the remittance identifications it took are kept there and read back when it
// starts again.
//
// Its own copy of what Barueri offers: tests never read the provider's tables.
#pragma once
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_bytes.h"
#include "foundation/util_strings.h"
#include "nfse/providers/issbarueri/nfse_issbarueri_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse::teste {

class CidadeBarueriDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "3505708";
  static constexpr const char* kNameSpace = "http://www.barueri.sp.gov.br/nfe";
  static constexpr const char* kInscricao = "1234567";
  static constexpr const char* kCnpj = "11222333000181";
  static constexpr const char* kPagina = "/barueri/nfe/xmlNFe.ashx";

  struct Operacao {
    const char* chave;
    const char* operacao;
  };
  static constexpr Operacao kOperacoes[] = {
      {"Recepcionar", "NFeLoteEnviarArquivo"},
      {"ConsultarSituacao", "NFeLoteStatusArquivo"},
      {"ConsultarLote", "NFeLoteBaixarArquivo"},
      {"ConsultarNFSeServicoTomado", "ConsultaNFeRecebidaPeriodo"},
      {"CancelarNFSe", "NFeLoteEnviarArquivo"},
  };

  explicit CidadeBarueriDeTeste(std::filesystem::path ARegistros = {}) : FRegistros(std::move(ARegistros)) {
    Carregar();
    for (const Operacao& o : kOperacoes) Oferecer(o);
    FCidade.Servico.server().Route(kPagina, [this](const RecordedRequest& r) { return Pagina(r); });
  }

  TabelaMunicipal Tabela(bool comEnderecos = true, const std::string& params = "PMB004:") {
    TabelaMunicipal t;
    t.provedor = "ISSBarueri";
    t.versao = "1.00";
    t.codigoIBGE = kCodigoMunicipio;
    t.nome = "Barueri";
    t.uf = "SP";
    if (comEnderecos) {
      for (const Operacao& o : kOperacoes) t.homologacao[o.chave] = FCidade.Url(Caminho(o.chave));
      t.extras["HomLinkURL"] = UrlDaPagina();
    }
    if (!params.empty()) t.extras["Params"] = params;
    return t;
  }
  std::string UrlDaPagina() const { return FCidade.Url(kPagina); }
  static std::string Caminho(const std::string& chave) { return "/barueri/" + chave; }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }

  // The remittance files received, as the city unpacked them.
  std::vector<std::string> Arquivos() const {
    std::lock_guard<std::mutex> trava(FTrava);
    return FArquivos;
  }
  // The GET requests' targets of the page.
  std::vector<std::string> PaginasPedidas() const {
    std::vector<std::string> r;
    for (const RecordedRequest& p : FCidade.Servico.Requests())
      if (p.Path() == kPagina) r.push_back(p.target);
    return r;
  }
  // The next answer of the page and of the status query (tests make a failing city with them).
  std::string PaginaSemMarcador;  // when set, the page answers this instead of the NFS-e
  std::string SituacaoForcada;    // when set, the status answers this situation code
  std::string DataHoraEmitida = "20261214101112";  // the issue date and time the next notes' records carry

 private:
  using No = const dfe::TOrvoXmlNode*;

  struct Emitida {
    std::string rps, serie, numero, codigo, documento, tomador;
  };
  struct Remessa {
    std::string protocolo, retorno;
    std::vector<std::string> linhas;  // the returned file's lines
  };

  void Oferecer(const Operacao& o) {
    OperacaoDaCidade op;
    op.caminho = Caminho(o.chave);
    op.elemento = std::string("nfe:") + o.operacao;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNameSpace;
    op.carregador = {"MensagemXML", Embalagem::CDATA, ""};
    op.elementoResposta = std::string(o.operacao) + "Response";
    op.declaracaoResposta = std::string("xmlns=\"") + kNameSpace + "\"";
    op.elementoResultado = std::string(o.operacao) + "Result";
    op.versaoSoap = 12;
    const std::string chave = o.chave;
    FCidade.Oferecer(op, {[this, chave](const std::string& m) { return Responder(chave, m); }}, Carga::Inline);
  }

  static std::string T(No no, const char* nome) { return dfe::resposta::Texto(no, nome); }
  static std::string Mensagem(const std::string& codigo, const std::string& texto, const std::string& correcao = "") {
    return "<ListaMensagemRetorno><Codigo>" + codigo + "</Codigo><Mensagem>" + texto + "</Mensagem><Correcao>" +
           correcao + "</Correcao></ListaMensagemRetorno>";
  }
  // The answer's fields go right inside the operation's result element.
  static std::string Raiz(const std::string&, const std::string& conteudo) { return conteudo; }

  std::string Responder(const std::string& chave, const std::string& mensagem) {
    std::string resposta;
    dfe::resposta::LerResposta(mensagem, [&](No raiz) {
      if (T(raiz, "InscricaoMunicipal") != kInscricao && chave != "ConsultarNFSeServicoTomado") {
        resposta = Mensagem("101", "Inscrição do Prestador de Serviços não encontrada na base de dados da PMB");
        return true;
      }
      if (chave == "Recepcionar" || chave == "CancelarNFSe") resposta = Receber(raiz);
      else if (chave == "ConsultarSituacao") resposta = Situacao(raiz);
      else if (chave == "ConsultarLote") resposta = Baixar(raiz);
      else resposta = Tomados(raiz);
      return true;
    });
    return resposta.empty() ? Mensagem("000", "Lay-Out do arquivo fora dos padrões") : resposta;
  }

  // A remittance (or a cancellation file, without header and trailer).
  std::string Receber(No raiz) {
    const std::string nome = T(raiz, "NomeArquivoRPS");
    const bool cancelamento = nome.rfind("Rps-Canc-", 0) == 0;
    if (foundation::FiltrarDigitos(T(raiz, "CPFCNPJContrib")) != kCnpj || T(raiz, "ApenasValidaArq") != "false")
      return Raiz("NFeLoteEnviarArquivoResposta", Mensagem("E02", "Contribuinte ou opção inválidos"));
    std::string motivo;
    const std::string arquivo = orvo::testing::DecodificarBase64Estrito(T(raiz, "ArquivoRPSBase64"), motivo);
    if (!motivo.empty()) return Raiz("NFeLoteEnviarArquivoResposta", Mensagem("000", "Base64: " + motivo));
    orvo::testing::LeiautePosicional leiaute = LeiauteRemessaBarueri();
    if (cancelamento) leiaute.rodapes.clear();
    const auto conferido = orvo::testing::ConferirArquivoPosicional(arquivo, leiaute);
    std::string achados;
    for (const std::string& a : conferido.achados) achados += a + "; ";
    const auto& linhas = conferido.linhas;
    const bool temCabecalho = !linhas.empty() && linhas.front().tipo == "1";
    const bool temRodape = !linhas.empty() && linhas.back().tipo == "9";
    if (cancelamento ? (temCabecalho || temRodape) : !(temCabecalho && temRodape))
      achados += "records 1 and 9 out of place; ";
    // Each note's withheld total against its records 3.
    long long retidos = -1, soma = 0;
    const auto fechar = [&] {
      if (retidos >= 0 && retidos != soma) achados += "a note's withheld total differs from its records 3; ";
    };
    for (const auto& l : linhas) {
      if (l.tipo == "2") {
        fechar();
        retidos = std::stoll(l.campos.at("retidos"));
        soma = 0;
      } else if (l.tipo == "3") {
        soma += std::stoll(l.campos.at("valor"));
      }
    }
    fechar();
    if (!achados.empty())
      return Raiz("NFeLoteEnviarArquivoResposta",
                  Mensagem("900", "Tamanho do Registro diferente da especificação do layout", achados));
    std::lock_guard<std::mutex> trava(FTrava);
    const std::string identificacao = temCabecalho ? linhas.front().campos.at("remessa") : nome;
    if (FIdentificacoes.count(identificacao))
      return Raiz("NFeLoteEnviarArquivoResposta",
                  Mensagem("102", "Identificação da Remessa do Contribuinte inválida ou já informada em outro "
                                  "arquivo de remessa"));
    FIdentificacoes[identificacao] = true;
    FArquivos.push_back(arquivo);
    Remessa r;
    r.protocolo = "PROT" + std::to_string(FRemessas.size() + 1);
    r.retorno = "RET" + std::to_string(FRemessas.size() + 1) + ".txt";
    // The returned header: the remittance's, followed by the date and time of processing.
    r.linhas.push_back(rtl::Utf8Copy(linhas.empty() ? "" : linhas.front().texto, 1, 25) + "20261214101112");
    for (const auto& l : linhas) {
      if (l.tipo != "2") continue;
      const std::string rps = foundation::PreencherComZeros(rtl::Utf8Copy(l.texto, 16, 10), 10);
      const std::string documento = rtl::Trim(rtl::Utf8Copy(l.texto, 505, 14));
      const std::string serie = rtl::Trim(rtl::Utf8Copy(l.texto, 7, 4));
      const bool emitidaAntes = FEmitidasPorRps.count(Chave(rps, serie)) > 0;
      std::string linha = LinhaRetornada(rps, serie, documento,
                                         rtl::Trim(rtl::Utf8Copy(l.texto, 519, 60)), rtl::Utf8Copy(l.texto, 40, 1));
      if (rtl::Utf8Copy(l.texto, 40, 1) == "E" && emitidaAntes) linha = rtl::Utf8Copy(linha, 1, 1970) + "205";
      r.linhas.push_back(linha);
    }
    FRemessas[r.protocolo] = r;
    Guardar();
    return Raiz("NFeLoteEnviarArquivoResposta", Mensagem("OK200", "Arquivo recebido") + "<ProtocoloRemessa>" +
                                                    r.protocolo + "</ProtocoloRemessa>");
  }

  // The returned line of one RPS: its NFS-e (numbered after the last), date, authenticity code.
  std::string LinhaRetornada(const std::string& rps, const std::string& serie, const std::string& documento,
                             const std::string& tomador, const std::string& situacao) {
    std::string l(1970, ' ');
    const auto pos = [&](size_t p, const std::string& v) { l.replace(p - 1, v.size(), v); };
    const bool nova = !FEmitidasPorRps.count(Chave(rps, serie));
    Emitida& e = FEmitidasPorRps[Chave(rps, serie)];
    if (nova) {
      e = {rps, serie, foundation::PreencherComZeros(std::to_string(FEmitidasPorRps.size()), 6),
           "AUT" + rps + "/X+Y", documento, tomador};
    }
    pos(1, "2");
    pos(2, "E    ");
    pos(7, e.numero);
    pos(13, DataHoraEmitida.substr(0, 14));
    pos(27, e.codigo);
    pos(51, serie);
    pos(55, rps);
    pos(65, "1");
    pos(66, "N");
    pos(67, situacao == "C" ? "C" : "E");
    pos(94, documento);
    pos(108, tomador.substr(0, 100));  // the tests' takers are ASCII
    return l;
  }

  std::string Situacao(No raiz) {
    std::lock_guard<std::mutex> trava(FTrava);
    const auto it = FRemessas.find(T(raiz, "ProtocoloRemessa"));
    if (it == FRemessas.end())
      return Raiz("NFeLoteStatusArquivoResposta", Mensagem("E05", "Protocolo de remessa não encontrado"));
    return Raiz("NFeLoteStatusArquivoResposta",
                Mensagem("OK200", "") + "<ListaNfeArquivosRPS><DataEnvioArq>2026-12-14T10:11:12</DataEnvioArq>"
                                        "<CodigoRemessa>" + it->first + "</CodigoRemessa><NomeArqRetorno>" +
                    it->second.retorno + "</NomeArqRetorno><SituacaoArq>" +
                    (SituacaoForcada.empty() ? "1" : SituacaoForcada) + "</SituacaoArq></ListaNfeArquivosRPS>");
  }

  std::string Baixar(No raiz) {
    std::lock_guard<std::mutex> trava(FTrava);
    for (const auto& [protocolo, r] : FRemessas)
      if (r.retorno == T(raiz, "NomeArqRetorno")) {
        std::string arquivo;
        for (const std::string& l : r.linhas) arquivo += rtl::Utf8ToCp1252(l) + "\r\n";
        return Raiz("NFeLoteBaixarArquivoResposta", Mensagem("OK200", "") + "<ArquivoRPSBase64>" +
                                                        foundation::EncodeBase64(arquivo) + "</ArquivoRPSBase64>");
      }
    return Raiz("NFeLoteBaixarArquivoResposta", Mensagem("E06", "Arquivo de retorno não encontrado"));
  }

  std::string Tomados(No raiz) {
    std::string notas;
    if (T(raiz, "CPFCNPJTomador") == kCnpj)
      notas = "<CompNfe><Nfe><InfNFe><NumeroNfe>000501</NumeroNfe><CodigoVerificacao>T1</CodigoVerificacao>"
              "</InfNFe></Nfe></CompNfe>";
    return Raiz("NFeRecebidaPeriodoResposta", Mensagem("OK200", "") + "<ListaNfe>" + notas + "</ListaNfe>");
  }

  // One NFS-e's XML by authenticity code and taker document, the query read as the city's web
  // server reads it ("%XX" decoded, "+" a blank).
  orvo::testing::CannedResponse Pagina(const RecordedRequest& r) {
    if (!PaginaSemMarcador.empty()) return orvo::testing::RespostaCrua("text/html", PaginaSemMarcador);
    const std::map<std::string, std::string> q = Consulta(r.target);
    const auto valor = [&](const char* k) { return q.count(k) ? q.at(k) : std::string(); };
    std::lock_guard<std::mutex> trava(FTrava);
    for (const auto& [rps, e] : FEmitidasPorRps)
      if (valor("codigoautenticidade") == e.codigo && valor("numdoc") == e.documento)
        return orvo::testing::RespostaCrua(
            "text/xml; charset=utf-8",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><ConsultarNfeServPrestadoResposta><ListaNfeServPrestado>"
            "<CompNfeServPrestado><NfeServPrestado><InfNfeServPrestado><NumeroNfe>" +
                e.numero + "</NumeroNfe><CodigoVerificacao>" + e.codigo +
                "</CodigoVerificacao><DeclaracaoServicoPrestado><InfDeclaracaoServicoPrestado><Rps><IdentificacaoRps>"
                "<Numero>" + e.rps + "</Numero></IdentificacaoRps></Rps><TomadorServico><RazaoSocial>" + e.tomador +
                "</RazaoSocial></TomadorServico></InfDeclaracaoServicoPrestado></DeclaracaoServicoPrestado>"
                "</InfNfeServPrestado></NfeServPrestado></CompNfeServPrestado></ListaNfeServPrestado>"
                "</ConsultarNfeServPrestadoResposta>");
    return orvo::testing::RespostaCrua("text/plain", "not found", 404);
  }
  static std::map<std::string, std::string> Consulta(const std::string& alvo) {
    std::map<std::string, std::string> r;
    const size_t q = alvo.find('?');
    if (q == std::string::npos) return r;
    std::string par;
    const auto guardar = [&] {
      const size_t igual = par.find('=');
      if (igual != std::string::npos) r[par.substr(0, igual)] = Decodificado(par.substr(igual + 1));
      par.clear();
    };
    for (size_t i = q + 1; i < alvo.size(); ++i)
      if (alvo[i] == '&') guardar();
      else par += alvo[i];
    guardar();
    return r;
  }
  static std::string Decodificado(const std::string& v) {
    std::string r;
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] == '+') r += ' ';
      else if (v[i] == '%' && i + 2 < v.size()) {
        r += static_cast<char>(std::stoi(v.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else r += v[i];
    return r;
  }

  // An RPS is issued once per number and series (the city knows one issuer).
  static std::string Chave(const std::string& rps, const std::string& serie) { return rps + "/" + serie; }

  // ---- Records ----------------------------------------------------------------------------------

  void Carregar() {
    if (FRegistros.empty()) return;
    for (auto& c : LerRegistrosDaCidade(FRegistros / "emitidas.xml"))
      FEmitidasPorRps[Chave(c["rps"], c["serie"])] =
          Emitida{c["rps"], c["serie"], c["numero"], c["codigo"], c["documento"], c["tomador"]};
    for (auto& c : LerRegistrosDaCidade(FRegistros / "remessas.xml")) FIdentificacoes[c["identificacao"]] = true;
  }
  // Written whole after each remittance taken (the caller holds the lock).
  void Guardar() const {
    if (FRegistros.empty()) return;
    std::vector<RegistroDaCidade> emitidas, remessas;
    for (const auto& [chave, e] : FEmitidasPorRps)
      emitidas.push_back({{"rps", e.rps}, {"serie", e.serie}, {"numero", e.numero}, {"codigo", e.codigo},
                          {"documento", e.documento}, {"tomador", e.tomador}});
    for (const auto& [identificacao, tomada] : FIdentificacoes) remessas.push_back({{"identificacao", identificacao}});
    GravarRegistrosDaCidade(FRegistros / "emitidas.xml", emitidas);
    GravarRegistrosDaCidade(FRegistros / "remessas.xml", remessas);
  }

  std::filesystem::path FRegistros;
  PrefeituraDeTeste FCidade;
  mutable std::mutex FTrava;
  std::vector<std::string> FArquivos;
  std::map<std::string, bool> FIdentificacoes;
  std::map<std::string, Remessa> FRemessas;
  std::map<std::string, Emitida> FEmitidasPorRps;
};

}  // namespace orvo::nfse::teste
