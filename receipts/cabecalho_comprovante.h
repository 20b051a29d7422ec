// receipts/cabecalho_comprovante.h — the blocks most receipts open and close with: the logo
// block with the store's picture, the company block with the store's lines, and the vendor
// footer; the receipt settings that switch them; and the creation steps that apply them.
//
// The settings are those of "Vestrel_DFe.ini" in the program folder as the form read them when
// it was made (TConfiguracaoComprovante), so a change made on the configuration pages reaches the
// receipts once it is saved.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/elements.h"
#include "platform/report/report.h"
#include "receipts/formulario_comprovante.h"

namespace orvo::receipts {

// The two lines of the vendor footer.
inline constexpr const char* kRodapeFornecedorProduto = "Vestrel DFe Monitor - comprovantes da loja";
inline constexpr const char* kRodapeFornecedorContato = "www.vestrel.com.br - suporte@vestrel.com.br";

// Section `Geral` of "Vestrel_DFe.ini": the switches of the blocks and the logo of the sale
// receipts.
struct TConfiguracaoCabecalho {
  bool bEmpCpe = true;   // company block printed
  std::string LogoCpe;   // picture file; a bare name is in the program folder
  bool bLogoCpe = false;  // logo block printed

  // From the form's settings; a missing file or key gives the defaults.
  static TConfiguracaoCabecalho Ler(const TConfiguracaoComprovante& configuracao);
};

// An Arial font of the receipts.
report::Font FonteArial(double tamanho, bool negrito);
// The header settings of a receipt whose logo file and logo switch have keys of their own
// (`LogoCpeCarne` and `bLogoCpeCarne` for the instalment forms, `bLogoCpeRecibo` for the payment
// receipts, `bLogoCpeTroca` for the exchange voucher); `bEmpCpe` as for every receipt.
TConfiguracaoCabecalho LerConfiguracaoCabecalho(const TConfiguracaoComprovante& configuracao,
                                                std::string_view chave_logo, std::string_view chave_mostrar_logo);

// The company block's lines, from top to bottom: name, address, city, phone, tax id. Each
// line shows the value alone, centred; an empty value leaves the line blank.
struct TEstiloBlocoEmpresa {
  double Altura = 85;  // units of the band
  int Linhas = 5;      // 4: without the tax-id line
  std::array<report::Font, 5> Fontes;
};
// The standard block: Arial 9 pt, the name, phone and tax id bold.
TEstiloBlocoEmpresa EstiloEmpresaPadrao();
// The 20-column block: Arial 9.75 pt bold for the name, 8.25 pt bold for the other lines.
TEstiloBlocoEmpresa EstiloEmpresa20Col();

struct TBlocoEmpresa {
  report::Band* Banda = nullptr;
  std::array<report::Label*, 5> Linhas{};  // nullptr past the style's lines
};

// A header band with the company lines across the report's printable width (set the page up
// first). Each time it prints, it reads section `empresa` of `arquivo` (keys `nome`, `ender`,
// `cidade`, `fone`, `cnpj`), trimmed, into its lines.
TBlocoEmpresa CriarBlocoEmpresa(report::Report& relatorio, std::string nome, const std::string& arquivo,
                                const TEstiloBlocoEmpresa& estilo);

struct TBlocoLogo {
  report::Band* Banda = nullptr;
  report::Image* Imagem = nullptr;
};
// A header band 125 units high, hidden until shown, with a 244 by 113 opaque image centred
// across the width; the picture is stretched to the image, proportions lost.
TBlocoLogo CriarBlocoLogo(report::Report& relatorio, std::string nome);

// The logo a receipt file names in its section `empresa`, key `Logo` (read as written: a name in
// the program folder), loaded into the image when the block prints; an empty key empties the
// image. A picture that cannot be read raises report::EInvalidGraphic, which ends the print.
class TArquivoComprovante;
void CarregarLogoDoArquivo(report::Image& imagem, const TAmbienteComprovante& ambiente, const TArquivoComprovante& ini);

// The vendor footer: the last band of the report, two fixed lines centred in Arial 6 pt bold.
report::Band& CriarRodapeFornecedor(report::Report& relatorio, std::string nome);

// The creation steps of the blocks, in order: the company blocks shown by bEmpCpe; the logo
// picture loaded into every logo image when LogoCpe names an existing file (otherwise the
// images stay empty and a shown block prints blank); the logo blocks shown by bLogoCpe. A
// picture that cannot be read raises report::EInvalidGraphic from the loading step, before
// the logo blocks are shown.
void AplicarCabecalho(const TConfiguracaoCabecalho& configuracao, const TAmbienteComprovante& ambiente,
                      const std::vector<report::Band*>& empresas, const std::vector<TBlocoLogo>& logos);

}  // namespace orvo::receipts
