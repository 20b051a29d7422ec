// nfse/danfse/danfse_rl_campos.h — what every DANFSe form writes the same way: a caption with its
// value beside it or under it in a cell, a row of the values tables, money as the program's number
// settings write it, dates through a mask, whether the note is cancelled, the environment or
// cancellation notice and the taker's identification. What the older component's portrait form
// draws the same way (the eleven-digit number, the address with its CEP, the stub and its
// summary, the PDF information) is in reports/common/danfse_rl_comum.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "nfse/danfse/nfse_danfse_rl.h"
#include "nfse/model/nfse_classes.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "reports/common/danfse_rl_comum.h"
#include "reports/common/formulario_rl.h"

namespace orvo::nfse::campos_danfse {

// The report pieces every form builds its bands from.
using report::Alignment;
using report::Band;
using report::BandType;
using report::Label;
using report::Memo;
using report::Shape;
using reports::Linha;
using reports::NovoCanhoto;
using reports::NumeroOnzeDigitos;
using reports::Memorando;
using reports::Rotulo;
using reports::TDFeReportFortes;

// The QR code of the note's address: a box of 90 x 90 at left 648, top 3 of its band.
inline constexpr double kQRCodeEsquerda = 648;
inline constexpr double kQRCodeTopo = 3;
inline constexpr double kQRCodeLado = 90;

// A logo's place: the picture centred in its box and scaled to fit.
inline report::Image& NovaImagem(report::Container& banda, const std::string& nome, double esquerda, double topo,
                                 double largura, double altura) {
  report::Image& imagem = banda.Add<report::Image>(nome);
  imagem.Left = esquerda, imagem.Top = topo, imagem.Width = largura, imagem.Height = altura;
  imagem.Center = true;
  imagem.Scaled = true;
  return imagem;
}

// The QR code of the note's address, hidden until the note has one.
inline report::Barcode& NovoQRCode(report::Container& banda) {
  report::Barcode& qr = banda.Add<report::Barcode>("imgQRCode");
  qr.Symbology = barcode::Symbology::QRCode;
  qr.Visible = false;
  return qr;
}

// A caption and its value beside it, on one line.
inline report::Label& Campo(report::Container& banda, const std::string& nomeValor, const std::string& titulo,
                            double esquerda, double topo, double larguraTitulo, double larguraValor) {
  reports::Rotulo(banda, nomeValor + "_Titulo", titulo, esquerda, topo, larguraTitulo, 12, 0, 7, true);
  return reports::Rotulo(banda, nomeValor, "", esquerda + larguraTitulo, topo, larguraValor, 12, 0, 8);
}

// A caption over its value, in a cell.
inline report::Label& Celula(report::Container& banda, const std::string& nomeValor, const std::string& titulo,
                             double esquerda, double topo, double largura,
                             report::Alignment alinhamento = report::Alignment::Left, double tamanho = 8) {
  reports::Rotulo(banda, nomeValor + "_Titulo", titulo, esquerda + 3, topo + 2, largura - 6, 10, 0, 6, true,
                  alinhamento);
  return reports::Rotulo(banda, nomeValor, "", esquerda + 3, topo + 13, largura - 6, 14, 0, tamanho, true,
                         alinhamento);
}

// A row of the values tables: the caption on the left, the amount on the right.
inline report::Label& Valor(report::Container& banda, const std::string& nomeValor, const std::string& titulo,
                            double esquerda, double topo, double largura) {
  reports::Rotulo(banda, nomeValor + "_Titulo", titulo, esquerda + 4, topo, largura - 110, 12, 0, 7);
  return reports::Rotulo(banda, nomeValor, "", esquerda + largura - 106, topo, 102, 12, 0, 7, true,
                         report::Alignment::Right);
}

// Money as the program's number settings write it.
inline std::string Dinheiro(double valor) { return rtl::FormatFloat(",0.00", valor); }

// A date through the mask with the program's separators.
inline std::string Data(rtl::TDateTime data, std::string_view mascara) { return rtl::FormatDateTime(mascara, data); }

// Money and dates with the Brazilian separators whatever the program's settings.
inline std::string DinheiroBR(double valor) { return foundation::FormatarNumeroBrasil(valor); }
inline std::string DataBR(rtl::TDateTime data, std::string_view mascara) {
  return rtl::FormatDateTime(mascara, data, rtl::BrazilianFormatSettings());
}

inline bool Cancelada(const TOrvoNFSeXDANFSeRL& danfse, const TNFSe& nota) {
  return danfse.Cancelada || nota.NfseCancelamento.DataHora != 0 || nota.SituacaoNfse == TStatusNFSe::snCancelado ||
         nota.StatusRps == TStatusRPS::srCancelado;
}

// The notice memo, large, bold and red, hidden until a handler shows it.
inline report::Memo& NovoAviso(report::Container& banda, const std::string& nome, double esquerda, double topo,
                               double largura) {
  report::Memo& aviso = reports::Memorando(banda, nome, esquerda, topo, largura, 24, 0, 16, true);
  aviso.Lines = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
  aviso.Alignment = report::Alignment::Center;
  aviso.AutoSize = true;
  aviso.Font.Color = report::clRed;
  aviso.Visible = false;
  return aviso;
}

// The notice: homologation by the printer's environment or, with `DoAmbienteDaNota`, by the
// note's own (a layout that carries it says so), or a cancelled note in any environment.
inline void AjustarAviso(report::Memo& aviso, const TOrvoNFSeXDANFSeRL& danfse, const TNFSe& nota,
                         bool DoAmbienteDaNota = true) {
  aviso.Lines = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
  aviso.Visible = danfse.Producao == TnfseSimNao::snNao || (DoAmbienteDaNota && nota.Producao == TnfseSimNao::snNao);
  if (Cancelada(danfse, nota)) {
    aviso.Lines = "NFS-e CANCELADA";
    aviso.Visible = true;
  }
}

// The taker's identification: "NIF:" with the NIF as stored when there is one, else
// "CPF/CNPJ:" with the masked document.
inline void IdentificarTomador(report::Label& titulo, report::Label& valor, const TDadosTomador& tomador) {
  if (!tomador.IdentificacaoTomador.Nif.empty()) {
    titulo.Caption = "NIF:";
    valor.Caption = tomador.IdentificacaoTomador.Nif;
  } else {
    titulo.Caption = "CPF/CNPJ:";
    valor.Caption = foundation::MascararCNPJouCPF(tomador.IdentificacaoTomador.CpfCnpj);
  }
}

// The column captions of the detailed items on the portrait and national forms: quantity,
// description, unit value, service value, calculation base and ISS.
inline void ColunasDosItens(report::Band& cabecalho) {
  Rotulo(cabecalho, "", "Qtde", 4, 2, 56, 12, 0, 7, true, Alignment::Right);
  Rotulo(cabecalho, "", "Descrição", 66, 2, 310, 12, 0, 7, true);
  Rotulo(cabecalho, "", "Valor Unitário", 380, 2, 86, 12, 0, 7, true, Alignment::Right);
  Rotulo(cabecalho, "", "Valor do Serviço", 470, 2, 86, 12, 0, 7, true, Alignment::Right);
  Rotulo(cabecalho, "", "Base Cálc. (%)", 560, 2, 86, 12, 0, 7, true, Alignment::Right);
  Rotulo(cabecalho, "", "Valor ISS", 650, 2, 86, 12, 0, 7, true, Alignment::Right);
}

// One detailed item in those columns.
inline void ItemEmColunas(report::Band& s) {
  Rotulo(s, "txtQuantidade", "", 4, 1, 56, 12, 0, 7, false, Alignment::Right);
  report::Memo& item = Memorando(s, "txtServicoDescricao", 66, 1, 310, 12, 0, 7);
  item.AutoSize = true;
  Rotulo(s, "txtValorUnitario", "", 380, 1, 86, 12, 0, 7, false, Alignment::Right);
  Rotulo(s, "txtValorTotal", "", 470, 1, 86, 12, 0, 7, false, Alignment::Right);
  Rotulo(s, "txtBaseCalculo", "", 560, 1, 86, 12, 0, 7, false, Alignment::Right);
  Rotulo(s, "txtISS", "", 650, 1, 86, 12, 0, 7, false, Alignment::Right);
}

// The main logo from the DANFSe's Logo; enlarged into the layout's place (and the DANFSe's own
// settings) when both logo sizes are 0 and ExpandeLogoMarca is set. True when enlarged: the
// city-hall heading then gives way.
inline bool CarregarLogoPrincipal(report::Image& logo, const TOrvoNFSeXDANFSeRL& danfse, double esquerda, double topo,
                                  double largura, double altura) {
  reports::TDFeReportFortes::CarregarLogo(logo, danfse.Logo);
  if (danfse.TamanhoLogoHeight != 0 || danfse.TamanhoLogoWidth != 0 || !danfse.ExpandeLogoMarca) return false;
  logo.Left = esquerda, logo.Top = topo, logo.Width = largura, logo.Height = altura;
  reports::TDFeReportFortes::AjustarLogo(logo, danfse.ExpandeLogoMarcaConfig());
  return true;
}

// The provider's address in three lines: street, number and complement; district, municipality,
// state and CEP; phone and e-mail.
inline void EnderecoDoPrestador(report::Memo& AMemo, const TPrestadorConfig& p) {
  AMemo.Clear();
  const std::string numero = rtl::Trim(p.Numero);
  AMemo.AddLine(rtl::Trim(p.Endereco) + (numero.empty() ? "" : ", " + numero) + " " + rtl::Trim(p.Complemento));
  AMemo.AddLine(rtl::Trim(p.Bairro) + " - " + rtl::Trim(p.Municipio) + " - " + rtl::Trim(p.UF) +
                (p.CEP.empty() ? "" : " CEP: " + foundation::MascararCEP(p.CEP)));
  AMemo.AddLine((p.Fone.empty() ? "" : "Fone: " + foundation::MascararTelefone(p.Fone)) + " " +
                (p.EMail.empty() ? "" : "e-mail: " + p.EMail));
}

// The taker's address: the DANFSe's when the note has no street, the domestic form, or a foreign
// taker's ("EX") street and country.
inline std::string EnderecoDoTomador(const TTomadorConfig& t, const TEndereco& e) {
  if (e.Endereco.empty()) return reports::EnderecoAlternativoComCEP(t.Endereco, e.CEP);
  if (e.UF != "EX") return reports::EnderecoComCEP(e.Endereco, e.Numero, e.Bairro, e.CEP);
  return rtl::Trim(e.Endereco) + ", Pais: " + rtl::Trim(e.xPais);
}

// The print line (with the user only) and the credit (with the system only).
inline void LinhaDeImpressao(report::Label& AImpressao, report::Label& ASistema, const TOrvoNFSeXDANFSeRL& danfse) {
  AImpressao.Caption =
      "DATA / HORA DA IMPRESSÃO: " + foundation::DataHoraParaTexto(rtl::Now()) + " - " + danfse.Usuario;
  AImpressao.Visible = !danfse.Usuario.empty();
  ASistema.Caption = "Desenvolvido por " + danfse.Sistema;
  ASistema.Visible = !danfse.Sistema.empty();
}

}  // namespace orvo::nfse::campos_danfse
