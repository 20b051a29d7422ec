// monitor/nfe/do_nfp.cpp — the monthly fiscal archive.
#include "monitor/nfe/do_nfp.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "dfe/dfe_conversao.h"
#include "foundation/net/http_client.h"
#include "foundation/util_bytes.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/monitor_nfe.h"
#include "monitor/nfe/relatorio_livro_saida.h"
#include "nfe/config/nfe_configuracoes.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/notas_fiscais.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::monitor {

namespace fs = std::filesystem;
using orvo::rtl::Trim;
using orvo::rtl::Variant;

namespace {

const char* kMesInvalido = "Informe mes/ano valido.";

// Month text with "-" in place of "/" (folder and file names).
std::string MesComHifen(std::string mes) {
  std::replace(mes.begin(), mes.end(), '/', '-');
  return mes;
}

// A sum of the totals query: null or empty counts as 0.
double ValorDaSoma(const Variant& v) {
  const std::string texto = orvo::rtl::VarToStr(v);
  if (texto.empty() || texto == "null") return 0;
  return orvo::rtl::VarToDouble(v);
}

bool TerminaEmXml(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".xml";
}

std::string Texto(const Variant& v) { return orvo::rtl::VarToStr(v); }

// The reply's items: split at "|" and at blanks, double quotes grouping text.
orvo::rtl::TStringList ItensDaResposta(const std::string& resposta) {
  orvo::rtl::TStringList itens;
  itens.Delimiter = U'|';
  itens.StrictDelimiter = false;
  itens.SetDelimitedText(resposta);
  return itens;
}

// Status of a dispatch outcome and of the upload.
struct ResultadoEnvio {
  bool ok = false;
  std::string erro;
};

}  // namespace

std::string MesDaData(double data) {
  const std::string curta = orvo::rtl::DateToStr(data);
  return curta.size() >= 10 ? curta.substr(3, 7) : std::string();
}

std::string Base64ComQuebras(std::string_view bytes) {
  const std::string plano = orvo::foundation::EncodeBase64(bytes);
  std::string saida;
  saida.reserve(plano.size() + plano.size() / 76 * 2);
  for (size_t i = 0; i < plano.size(); i += 76) {
    saida.append(plano, i, 76);
    if (i + 76 < plano.size()) saida += "\r\n";
  }
  return saida;
}

TDoNFP::TDoNFP(TfrmOrvoNfeMonitor& monitor) : FMonitor(monitor) {
  MailNFP.SetAttempts(3);
  MailNFP.DefaultCharset = orvo::foundation::UTF_8;
  MailNFP.IDECharset = orvo::foundation::CP1252;
}

void TDoNFP::Painel(const std::string& linha) {
  FMonitor.mResp.Add(linha);
  if (FMonitor.OnPainel) FMonitor.OnPainel(linha);
}

void TDoNFP::LimparPainel() { FMonitor.mResp.Clear(); }

// ---- Paths ----------------------------------------------------------------------------------------

std::string TDoNFP::PastaArquivoDoMes(const std::string& mes) const {
  return PastaDoPrograma() + "NFP/" + MesComHifen(mes) + "/";
}

std::string TDoNFP::PastaDocumentosDoMes(const std::string& mes) const {
  return PastaDoPrograma() + "NFs/" + mes.substr(3, 4) + mes.substr(0, 2);
}

std::string TDoNFP::CaminhoLivro(const std::string& mes, int modelo) const {
  return PastaArquivoDoMes(mes) + (modelo == 65 ? "NFCe " : "NFe ") + MesComHifen(mes) + ".pdf";
}

std::string TDoNFP::CaminhoZip(const std::string& mes) const {
  return PastaArquivoDoMes(mes) + "XMLs " + MesComHifen(mes) + ".zip";
}

// ---- Settings check ---------------------------------------------------------------------------------

bool TDoNFP::ValidarDadosNFP() {
  const TControlesConfiguracao& c = FMonitor.Controles;
  const std::pair<const std::string*, const char*> itens[] = {
      {&c.edtEmpresaRazao, " * Nome da empresa."},    {&c.edtEmpresFant, " * Nome Fantasia."},
      {&c.edtEmpresaCnpj, " * CNPJ."},                {&c.edtContabilNome, " * Escritorio."},
      {&c.edtContabilResp, " * Nome Responsavel."},   {&c.edtContabilMail1, " * Email do escritorio."},
      {&c.edtIdentificador, " * Identificador API do Cliente."}, {&c.cbfDiaNfp, " * Dia para auto envio da NFP."},
  };
  std::string faltam;
  for (const auto& [campo, texto] : itens)
    if (Trim(*campo).empty()) faltam += std::string("\r\n") + texto;
  if (faltam.empty()) return true;
  LimparPainel();
  Painel("Configure os seguintes dados em WebService para envio dos Arquivos:" + faltam);
  return false;
}

// ---- Import, totals, log ------------------------------------------------------------------------------

void TDoNFP::ImportarXMLs(const std::string& mes, int modelo) {
  try {
    TConexaoDB& bd = FMonitor.AbrirBD();
    const std::string pasta = ParteNFe(FMonitor).ConfiguracoesNFe().Arquivos().GetPathNFe(
        orvo::rtl::StrToDate("01/" + mes), "", "", modelo);
    std::vector<fs::path> arquivos;
    std::error_code ec;
    for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec))
      if (it->is_regular_file() && TerminaEmXml(it->path())) arquivos.push_back(it->path());
    std::sort(arquivos.begin(), arquivos.end());

    nfe::TNotasFiscais& notas = ParteNFe(FMonitor).ComponenteNFe->NotasFiscais();
    for (const fs::path& arquivo : arquivos) {
      notas.Clear();
      notas.LoadFromFile(arquivo.string());
      if (notas.Count() == 0) continue;
      const nfe::TNFe& n = notas.Items(0)->NFe();
      if (n.procNFe.cStat <= 0) continue;  // not processed: no protocol
      const auto ja = bd.Consultar(
          "SELECT \"nNF\" FROM \"main\".\"nfe\" WHERE \"refer\" = ? AND \"mod\" = ? AND \"serie\" = ? AND \"nNF\" = ?",
          {mes, n.Ide.modelo, n.Ide.serie, n.Ide.nNF});
      if (!ja.empty()) continue;
      // Authorised, also when authorised out of time (150); anything else counts as cancelled.
      const bool autorizado = n.procNFe.cStat == 100 || n.procNFe.cStat == 150;
      const auto& t = n.Total.ICMSTot;
      bd.Executar(
          "INSERT INTO \"main\".\"nfe\" (\"Refer\", \"cUF\", \"natOp\", \"indPag\", \"mod\", \"serie\", \"nNF\", "
          "\"dEmi\", \"tpNF\", \"tpEmis\", \"dest_cnpj\", \"dest_nome\", \"dest_cid\", \"dest_uf\", \"vBC\", "
          "\"vICMS\", \"vST\", \"vIPI\", \"vPIS\", \"vCOFINS\", \"vProd\", \"vDesc\", \"vNF\", \"chNfe\", "
          "\"caminho_arquivo\", \"cStatus\", \"xStatus\", \"caminho_cancelado\") VALUES "
          "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {mes, n.Ide.cUF, n.Ide.natOp, std::to_string(static_cast<int>(n.Ide.indPag)), n.Ide.modelo, n.Ide.serie,
           n.Ide.nNF, orvo::rtl::DateToStr(n.Ide.dEmi), dfe::TipoNFeParaTexto(n.Ide.tpNF),
           std::to_string(static_cast<int>(n.Ide.tpEmis) + 1), n.Dest.CNPJCPF, n.Dest.xNome, n.Dest.EnderDest.xMun,
           n.Dest.EnderDest.UF, t.vBC.ToDouble(), t.vICMS.ToDouble(), t.vST.ToDouble(), t.vIPI.ToDouble(),
           t.vPIS.ToDouble(), t.vCOFINS.ToDouble(), t.vProd.ToDouble(), t.vDesc.ToDouble(), t.vNF.ToDouble(),
           n.procNFe.chNFe, arquivo.string(), autorizado ? "1" : "0", autorizado ? "Autorizado" : "Cancelado",
           std::string()});
    }
    notas.Clear();
  } catch (const std::exception& e) {
    throw std::runtime_error(e.what());
  }
}

TTotaisNFP TDoNFP::TotaisDoMes(const std::string& mes, int modelo) {
  const auto linhas = FMonitor.AbrirBD().Consultar(
      "SELECT SUM(CASE WHEN \"cStatus\" = 1 THEN CAST(\"vNF\" AS FLOAT) ELSE CAST(0 AS FLOAT) END) AS vAutorizado, "
      "SUM(CASE WHEN \"cStatus\" = 0 THEN CAST(\"vNF\" AS FLOAT) ELSE CAST(0 AS FLOAT) END) AS vCancelado "
      "FROM \"nfe\" WHERE \"Refer\" = ? AND \"mod\" = ?",
      {mes, std::to_string(modelo)});
  TTotaisNFP t;
  if (linhas.empty()) return t;
  t.Autorizado = ValorDaSoma(linhas[0][0]);
  t.Cancelado = ValorDaSoma(linhas[0][1]);
  t.Soma = t.Autorizado + t.Cancelado;
  return t;
}

void TDoNFP::GravarLog(const std::string& mes, const std::string& transacao, const std::string& descricao,
                       const std::string& status) {
  try {
    FMonitor.AbrirBD().Executar(
        "INSERT INTO \"main\".\"log\" (\"mesano\", \"transacao\", \"datahora\", \"descricao\", \"status\") "
        "VALUES (?, ?, ?, ?, ?)",
        {Trim(mes), Trim(transacao), orvo::rtl::DateTimeToStr(orvo::rtl::Now()), Trim(descricao), Trim(status)});
  } catch (const std::exception& e) {
    throw std::runtime_error(e.what());
  }
}

bool TDoNFP::MesEnviado(const std::string& mes) {
  return !FMonitor.AbrirBD()
              .Consultar("SELECT * FROM \"log\" WHERE \"transacao\" = ? AND \"status\" = ? AND \"mesano\" = ?",
                         {"NFP", "SUCESSO", Trim(mes)})
              .empty();
}

// ---- Output books and ZIP -------------------------------------------------------------------------------

bool TDoNFP::GerarLivro(const std::string& mes, int modelo, bool visualizar) {
  const std::string nome = modelo == 65 ? "NFCe" : "NFe";
  if (modelo == 65 || !visualizar) Painel("Pesquisando " + nome + "...");
  ImportarXMLs(mes, modelo);
  const TTotaisNFP totais = TotaisDoMes(mes, modelo);
  const std::string caminho = CaminhoLivro(mes, modelo);
  fs::create_directories(PastaArquivoDoMes(mes));
  fs::remove(caminho);

  const TControlesConfiguracao& c = FMonitor.Controles;
  std::unique_ptr<TufrmRelatorioLivro> livro;
  if (modelo == 65)
    livro = std::make_unique<TufrmRelatorioNFCe>(c.edtEmpresaRazao, c.edtEmpresaCnpj);
  else
    livro = std::make_unique<TufrmRelatorioNFe>(c.edtEmpresaRazao, c.edtEmpresaCnpj);
  livro->sMesRefer = mes;
  // The month's documents of the model, by emission date and number (values bound, never
  // joined into the statement).
  const auto linhas = FMonitor.AbrirBD().Consultar(
      "SELECT \"dEmi\", \"mod\", \"serie\", \"nNF\", \"tpNF\", \"natOp\", \"dest_cnpj\", \"dest_nome\", \"dest_uf\", "
      "CAST(\"vNF\" AS FLOAT) AS vNF, "
      "CASE WHEN \"cStatus\" = 1 THEN CAST(\"vNF\" AS FLOAT) ELSE 0 END AS nNFVendas, "
      "CASE WHEN \"cStatus\" = 0 THEN CAST(\"vNF\" AS FLOAT) ELSE 0 END AS nNFCancel, "
      "\"chNfe\", CAST(\"xStatus\" AS CHAR) AS xStatus FROM \"nfe\" WHERE \"Refer\" = ? AND \"mod\" = ? "
      "ORDER BY \"dEmi\", \"nNF\"",
      {mes, modelo});
  for (const TLinhaBD& l : linhas) {
    TLinhaLivro r;
    r.dEmi = Texto(l[0]), r.mod = Texto(l[1]), r.serie = Texto(l[2]), r.nNF = Texto(l[3]), r.tpNF = Texto(l[4]);
    r.natOp = Texto(l[5]), r.dest_cnpj = Texto(l[6]), r.dest_nome = Texto(l[7]), r.dest_uf = Texto(l[8]);
    r.vNF = ValorDaSoma(l[9]), r.nNFVendas = ValorDaSoma(l[10]), r.nNFCancel = ValorDaSoma(l[11]);
    r.chNfe = Texto(l[12]), r.xStatus = Texto(l[13]);
    livro->Linhas.push_back(std::move(r));
  }
  if (visualizar || totais.Soma > 0) livro->ExportarPDF(caminho);
  livro.reset();

  const bool existe = fs::exists(caminho);
  if (existe) {
    Anexos_NFP.Add(caminho);
    if (!visualizar) Painel("Relatorio de " + nome + " gerado (" + caminho + ")!");
  }
  return existe;
}

bool TDoNFP::CompactarMes(const std::string& mes) {
  Painel("Compactando arquivo...");
  const std::string caminho = CaminhoZip(mes);
  fs::create_directories(PastaArquivoDoMes(mes));
  fs::remove(caminho);
  const fs::path origem = PastaDocumentosDoMes(mes);
  std::error_code ec;
  // Without the month's documents folder there is nothing to compress and no ZIP.
  if (fs::is_directory(origem, ec)) {
    int erro = 0;
    zip_t* zip = zip_open(caminho.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!zip) throw std::runtime_error("Erro ao criar o arquivo " + caminho);
    std::vector<fs::path> arquivos;
    for (fs::recursive_directory_iterator it(origem, ec), fim; !ec && it != fim; it.increment(ec))
      if (it->is_regular_file()) arquivos.push_back(it->path());
    std::sort(arquivos.begin(), arquivos.end());
    for (const fs::path& arquivo : arquivos) {
      zip_source_t* fonte = zip_source_file(zip, arquivo.c_str(), 0, -1);
      const std::string nome = fs::relative(arquivo, origem).generic_string();
      const zip_int64_t indice = fonte ? zip_file_add(zip, nome.c_str(), fonte, ZIP_FL_ENC_UTF_8) : -1;
      if (indice < 0) {
        if (fonte) zip_source_free(fonte);
        const std::string msg = zip_strerror(zip);
        zip_discard(zip);
        throw std::runtime_error("Erro ao compactar " + arquivo.string() + ": " + msg);
      }
      zip_set_file_compression(zip, static_cast<zip_uint64_t>(indice), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(zip) != 0) {
      const std::string msg = zip_strerror(zip);
      zip_discard(zip);
      throw std::runtime_error("Erro ao gravar " + caminho + ": " + msg);
    }
  }
  const bool existe = fs::exists(caminho);
  if (existe) {
    Anexos_NFP.Add(caminho);
    Painel("Arquivo compactado (" + caminho + ")!");
  }
  return existe;
}

// ---- E-mail -------------------------------------------------------------------------------------------------

bool TDoNFP::EnviarEmailNFP(const std::string& mes) {
  const TControlesConfiguracao& c = FMonitor.Controles;
  const std::string razao = Trim(c.edtEmpresaRazao), fantasia = Trim(c.edtEmpresFant), cnpj = Trim(c.edtEmpresaCnpj);
  const std::string responsavel = Trim(c.edtContabilResp);
  const std::string email1 = Trim(c.edtContabilMail1), email2 = Trim(c.edtContabilMail2);

  if (c.ckbEmailFiscal) {
    MailNFP.SetHost(c.edtSmtpFiscalHost);
    MailNFP.SetPort("587");
    MailNFP.SetUsername(c.edtSmtpFiscalUser);
    MailNFP.SetPassword(c.edtSmtpFiscalPass);
    MailNFP.From = c.edtSmtpFiscalUser;
    MailNFP.SetSetSSL(false);
    MailNFP.SetSetTLS(false);
  } else {
    MailNFP.SetHost(c.edtSmtpHost);
    MailNFP.SetPort(c.edtSmtpPort);
    MailNFP.SetUsername(c.edtSmtpUser);
    MailNFP.SetPassword(c.edtSmtpPass);
    MailNFP.From = c.edtSmtpUser;
    MailNFP.SetSetSSL(c.cbEmailSSL);
    MailNFP.SetSetTLS(c.cbEmailTLS);
  }
  MailNFP.FromName = fantasia + " - Arquivos Fiscais";
  MailNFP.Clear();  // recipients, subject, bodies and attachments
  if (!email1.empty()) MailNFP.AddAddress(email1);
  if (!email2.empty()) MailNFP.AddAddress(email2);

  const TTotaisNFP nfe = TotaisDoMes(mes, 55), sat = TotaisDoMes(mes, 59), nfce = TotaisDoMes(mes, 65);
  MailNFP.Subject = razao + " (Arquivos Fiscais)";
  const std::string img = c.edtUrlImagensNFP;
  const char* linha_dados = "<div style=\"display: flex; background: rgb(249, 249, 249); padding: 15px 15px 0px 15px;\">";
  const char* rotulo = "<p style=\"font-size: 12px; font-weight: 400; color: #9b9b9b; margin: 0;\">";
  const char* valor = "<p style=\"font-size: 16px; font-weight: 500; color: #6298ff; padding: 3px 0px; margin: 0;\">";
  auto celula = [&](const std::string& r, const std::string& v) {
    return std::string("<div style=\"width: 50%;\">") + rotulo + r + "</p>" + valor + v + "</p></div>";
  };
  std::vector<std::string> html = {
      "<!DOCTYPE HTML>", "<html>", "<head>", "<meta charset=\"utf-8\">",
      "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">",
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">", "</head>",
      "<body style=\"background-color: #f7f7f7; width: 100%; font-family: sans-serif;\">",
      "<div style=\"width: 700px; margin: 0 auto; background: #ffffff; border: 0.5px solid #dcdcdc; border-radius: 8px;\">",
      "<div style=\"padding: 35px 35px 0px 25px; display: flex;\">",
      "<img src=\"" + img + "/mail/mail-logo-topo.png\" alt=\"\" width=\"42\" height=\"36\">",
      "<h1 style=\"margin: auto 10px auto auto; color: #9b9b9b; font-weight: 200;\">Fiscal</h1>", "</div>",
      "<div style=\"padding: 35px 35px 15px 25px;\">", "<div style=\"display: inline; background: #ffffff;\">",
      "<p style=\"color: #3a3a3a; font-weight: 600; padding-bottom: 8px;\">Olá " + responsavel + ",</p>",
      "<p style=\"color: #424242; font-weight: 200; text-align: justify; padding-bottom: 20px;\">Estamos lhe enviando "
      "os arquivos e relatórios fiscais referente a competência de " + mes + ";</p>",
      "</div>", "</div>",
      linha_dados + celula("Razão Social", razao) + celula("Nome Fantasia", fantasia) + "</div>",
      linha_dados + celula("CNPJ", cnpj) + celula("Mês de competência", mes) + "</div>",
      std::string(linha_dados) + "</div>",
      "<div><h4 style=\"color: #727272; font-weight: 200;\">Resumo por Modelo</h4></div>",
  };
  const std::pair<const TTotaisNFP*, const char*> blocos[] = {
      {&nfe, "/mail/lg-nfe.png"}, {&sat, "/mail/lg-sat.png"}, {&nfce, "/mail/lg-nfce.png"}};
  for (const auto& [t, imagem] : blocos) {
    if (t->Soma <= 0) continue;
    html.push_back(
        "<div style=\"display: flex; background: rgb(249, 249, 249); padding: 10px 15px 10px 15px; border-top: 0.5px "
        "solid rgb(235, 235, 235); border-bottom: 0.5px solid rgb(235, 235, 235); margin-bottom: 2px;\">"
        "<div style=\"width: 20%; text-align: center;\"><img src=\"" + img + imagem +
        "\" alt=\"\" width=\"79\" height=\"69\"></div><div style=\"width: 80%; text-align: right;\">"
        "<p style=\"font-size: 12px; background: rgb(236, 236, 236); border-radius: 4px;\">Valor Autorizado</p>"
        "<p style=\"font-size: 24px; color: #92d4a3;\">R$ " + orvo::rtl::FormatFloat("###,###,##0.00", t->Autorizado) +
        "</p></div></div>");
  }
  html.push_back("<div style=\"padding: 15px 35px 15px 25px;\">");
  html.push_back("<p>Cordialmente,</p>");
  html.push_back("<img src=\"" + img + "/mail/assinatura.png\" alt=\"\" width=\"339\" height=\"104\">");
  html.push_back("</div>");
  html.push_back("</div>");
  html.push_back("</body>");
  html.push_back("</html>");
  MailNFP.IsHTML = true;
  MailNFP.Body().Clear();
  for (const std::string& l : html) MailNFP.Body().Add(l);

  MailNFP.ClearAttachments();
  for (int i = 0; i < Anexos_NFP.Count(); ++i) {
    const std::string& anexo = Anexos_NFP[i];
    if (!anexo.empty() && fs::is_regular_file(anexo))
      MailNFP.AddAttachment(anexo, fs::path(anexo).filename().string(), orvo::foundation::adInline);
  }
  MailNFP.DeliveryConfirmation = true;
  MailNFP.ReadingConfirmation = true;
  // The delivery runs on the component's own thread, on a copy made now.
  MailNFP.UseThread = true;
  MailNFP.Send();

  const std::string asteriscos(87, '*');
  Painel(asteriscos);
  Painel("E-MAIL ENVIADO COM SUCESSO P/ " + email1 + "!");
  Painel(asteriscos);
  return true;
}

// ---- Upload -------------------------------------------------------------------------------------------------

namespace {

// One POST of a JSON text to the archive service; the reply body, or an exception for a
// transfer that did not complete or an answer outside 2xx.
std::string PostarJson(const std::string& url, const std::string& json, const std::string& ca) {
  orvo::foundation::THTTPSend http;
  http.Document = orvo::rtl::EncodeTextFile(json, orvo::rtl::TTextEncoding::Cp1252);
  http.MimeType = "application/json";
  http.Headers.Add("Content-Encoding: utf-8");
  http.Headers.Add("Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
  http.TLS.ca_file = ca;
  if (!http.HTTPMethod("POST", url))
    throw std::runtime_error(http.LastErrorDesc.empty() ? "Falha na conexão com " + url : http.LastErrorDesc);
  if (http.ResultCode < 200 || http.ResultCode > 299)
    throw std::runtime_error("HTTP " + std::to_string(http.ResultCode) + " " + http.ResultString);
  return http.OutputStream;
}

// The file's bytes as they are on disk.
std::string BytesDoArquivo(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  if (!f) throw std::runtime_error("Erro ao ler o arquivo " + caminho);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace

bool TDoNFP::EnviarArquivosWS(const std::string& mes) {
  RespostaWS.clear();
  const TControlesConfiguracao& c = FMonitor.Controles;
  std::string base = Trim(c.edtUrlArquivosNFP);
  while (!base.empty() && base.back() == '/') base.pop_back();
  try {
    nlohmann::ordered_json empresa;
    empresa["cnpj"] = c.edtEmpresaCnpj;
    empresa["identificador"] = c.edtIdentificador;
    empresa["razao"] = c.edtEmpresaRazao;
    empresa["fantasia"] = c.edtEmpresFant;
    empresa["cnpj_escritorio"] = c.edtContabilista;
    empresa["nome_escritorio"] = c.edtContabilNome;
    empresa["pessoa_escritorio"] = c.edtContabilResp;
    empresa["email1_escritorio"] = c.edtContabilMail1;
    empresa["email2_escritorio"] = c.edtContabilMail2;
    empresa["ativo"] = true;
    const std::string resposta = PostarJson(base + "/dfe/api/empresa/enviar", empresa.dump(), CAArquivos);
    RespostaWS += resposta;

    const orvo::rtl::TStringList itens = ItensDaResposta(resposta);
    // Only "success|<id>" registers the company; anything else sends nothing.
    if (itens.Count() < 2 || itens[0] != "success" || Trim(itens[1]).empty()) return false;
    bool todos = true;
    for (int i = 0; i < Anexos_NFP.Count(); ++i) {
      const std::string& anexo = Anexos_NFP[i];
      if (anexo.empty() || !fs::is_regular_file(anexo)) continue;
      nlohmann::ordered_json arquivo;
      arquivo["id_empresa"] = itens[1];
      arquivo["competencia"] = mes;
      arquivo["nome_arquivo"] = fs::path(anexo).filename().string();
      arquivo["base64"] = Base64ComQuebras(BytesDoArquivo(anexo));
      try {
        RespostaWS += "\r\napi: /arquivos/enviar = " + PostarJson(base + "/dfe/api/arquivos/enviar", arquivo.dump(), CAArquivos);
      } catch (const std::exception& e) {
        RespostaWS += std::string("\r\nError on request: \r\n") + e.what();
        todos = false;
      }
    }
    return todos;
  } catch (const std::exception& e) {
    RespostaWS = e.what();
    throw std::runtime_error(e.what());
  }
}

// ---- Operations -----------------------------------------------------------------------------------------------

void TDoNFP::EnviarNFPAgendado(bool forcar, const std::string& tipo, bool mes_anterior) {
  const TControlesConfiguracao& c = FMonitor.Controles;
  if (!c.ckbEnviarNFP || !ValidarDadosNFP()) return;
  const orvo::rtl::TDateTime agora = orvo::rtl::Now();
  uint16_t ano, mes_num, dia_num;
  orvo::rtl::DecodeDate(agora, ano, mes_num, dia_num);
  // The previous month: now minus (day + 1) days, the second-to-last day of that month.
  const orvo::rtl::TDateTime referencia = mes_anterior ? orvo::rtl::IncDay(agora, -(dia_num + 1)) : agora;
  const std::string curta = orvo::rtl::DateToStr(referencia);
  const std::string mes = MesDaData(referencia);
  int dia = 0;
  int32_t dia_configurado = 0;
  orvo::rtl::TryStrToInt(curta.substr(0, 2), dia);
  // The day setting converts as every whole number of the settings does, with the same error.
  dia_configurado = InteiroDoCampoDaChave(c.cbfDiaNfp, "Agendador", "Dia");
  if (dia_configurado > dia) return;
  if (Trim(mes).empty()) {
    GravarLog(mes, "NFP", kMesInvalido, "ERRO");
    throw std::runtime_error(kMesInvalido);
  }
  if (!forcar && MesEnviado(mes)) return;

  FMonitor.Ocultar1Click();
  Anexos_NFP.Clear();
  LimparPainel();
  GerarLivro(mes, 55, false);
  GerarLivro(mes, 65, false);
  CompactarMes(mes);
  // A month whose e-mail was already handed over by an earlier attempt (its upload failed)
  // only repeats the upload.
  const auto mail = FMonitor.AbrirBD().Consultar(
      "SELECT 1 FROM \"log\" WHERE \"transacao\" = ? AND \"status\" = ? AND \"mesano\" = ?", {"NFP", "EMAIL", mes});
  const std::string destinos = Trim(c.edtContabilMail1 + " " + c.edtContabilMail2);
  if (forcar || mail.empty()) {
    EnviarEmailNFP(mes);
    GravarLog(mes, "NFP", "E-mail enviado p/ " + destinos, "EMAIL");
  }
  bool enviado = false;
  try {
    enviado = EnviarArquivosWS(mes);
  } catch (const std::exception& e) {
    GravarLog(mes, "NFP", std::string("Erro no envio dos arquivos: ") + e.what(), "ERRO");
    throw;
  }
  if (!enviado) {
    GravarLog(mes, "NFP", "Erro no envio dos arquivos: " + RespostaWS, "ERRO");
    return;
  }
  GravarLog(mes, "NFP", "Envio " + Trim(tipo) + " p/ " + destinos, "SUCESSO");
}

void TDoNFP::EnviarNFPManual(const std::string& mes) {
  if (!ValidarDadosNFP()) return;
  if (Trim(mes).empty()) throw std::runtime_error(kMesInvalido);
  Anexos_NFP.Clear();
  LimparPainel();
  GerarLivro(Trim(mes), 55, false);
  GerarLivro(Trim(mes), 65, false);
  CompactarMes(Trim(mes));
  EnviarEmailNFP(Trim(mes));
}

std::string TDoNFP::RelatorioNFP(int modelo, const std::string& mes) {
  if (!ValidarDadosNFP()) return {};
  if (Trim(mes).empty()) throw std::runtime_error(kMesInvalido);
  if (modelo != 55 && modelo != 65) return {};
  return GerarLivro(Trim(mes), modelo, true) ? CaminhoLivro(Trim(mes), modelo) : std::string();
}

}  // namespace orvo::monitor
